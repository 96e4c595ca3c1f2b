#pragma once
// Files the scroll widgets (ScrollBase, UIScroller, UIList, UITile) in the class
// registry with their by-name properties. Run by registerDisplayClasses.
namespace korin::display {

void registerScrollClasses();

}  // namespace korin::display
