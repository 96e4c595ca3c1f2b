#pragma once
// Random role names: a family name and a given name from the lists of the sex (0 or 1; any
// other value takes the lists of 1). Every name is at most four Chinese characters, so it
// always fits the creation screen's limit of five.
#include <string>

std::string gen_random_name(int sex);
