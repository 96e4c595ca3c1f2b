#pragma once
// The framework's layout records, one JSON file each in data/layouts/, registered under
// their symbols: "update" (the launch screen).
//
// Each record is checked before it is registered (JSON, then what the builder would refuse,
// ui::checkRecord). A patched copy that fails is refused with one "[ERR]" line and the
// packaged copy is used; when no good copy exists the start is a BootFailure.
namespace korin {

class LayoutRecords {
public:
    // Registers every record; false when one has no good copy (reported).
    static bool load();
    // True once every record is registered.
    static bool isReady();
};

}  // namespace korin
