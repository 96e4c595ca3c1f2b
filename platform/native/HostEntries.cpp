/*
 * Gives access to one shared set of callback slots, built on first use.
 */
#include "platform/native/HostEntries.hpp"

namespace korin {

HostEntries& HostEntries::instance() {
    static HostEntries entries;
    return entries;
}

}  // namespace korin
