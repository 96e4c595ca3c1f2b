#pragma once
// The framework's layout records, one JSON file each in data/layouts/, registered under
// their symbols: "update" (the launch screen).
namespace korin {

class LayoutRecords {
public:
    // A missing or malformed record is an assertion naming it.
    static void load();
};

}  // namespace korin
