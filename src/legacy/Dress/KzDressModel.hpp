#pragma once
// The costume's data: nothing is kept yet.
class KzDressModel {};
