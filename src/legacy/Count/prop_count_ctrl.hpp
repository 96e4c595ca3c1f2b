#pragma once
// The server's refresh rule per counter (the rows the client knows; the server holds
// the full table). The client reads only InitCount of COUNT_CTRL_CHALLENGE_ADD_TIME.
#include <cstdint>
#include <optional>

struct PropCountCtrlRow {
    uint32_t ID;
    int AutoRefresh;
    int RefreshType;
    int RefreshTime;  // seconds
    int IncCount;
    int PackType;
    int MaxCount;
    int InitCount;
    int IsSync;
};

// The row of a counter; nothing for a counter the table lacks.
std::optional<PropCountCtrlRow> propCountCtrl(uint32_t id);
