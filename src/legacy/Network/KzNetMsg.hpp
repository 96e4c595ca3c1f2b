#pragma once
// The protocol constants module of the load order: the game layer reads the packet-type
// numbers and connection-event codes from the one protocol table shared with the local
// servers (platform/native/protocol/Protocol.hpp), under the same names.
#include "platform/native/protocol/Protocol.hpp"
