#pragma once
// Player levels 1 to 200, each with an empty record. Part of the data set; nothing reads it.
#include "src/legacy/Data/KzDataTable.hpp"

struct KzExpTableRow {};

using KzExpTable = KzDataTable<KzExpTableRow>;

const KzExpTable& expTable();
