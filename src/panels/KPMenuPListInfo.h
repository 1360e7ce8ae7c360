// KPMenuPListInfo: reads a menu tree from a property list. The root dictionary
// holds "menuItems", an array of item dictionaries with "name" (also the name
// of the item's folder beside the property list), "count" (string or integer),
// optional "subItems" and "back" (a string read as a boolean). A plain object
// that keeps its own copy of the document and of the path. Item accessors
// take an index into "menuItems"; an index out of range logs once and reads
// as an empty item. Main (GL) thread only (files go through FileUtils).
#pragma once

#include <string>

#include "stage/base/Value.h"

namespace kp {

class KPMenuPListInfo {
public:
    /// Loads the property list at `path` (a content path); a missing or
    /// malformed file, or a null path, gives a menu of 0 items.
    explicit KPMenuPListInfo(const char* path);

    /// The folder of the property list, ending with "/"; empty when the path has none.
    std::string getMenuPath() const;
    int getMenuCount() const;
    /// The item's dictionary (an empty one for a bad index).
    const stage::ValueMap& getMenuItemInfo(int index) const;
    std::string getMenuItemName(int index) const { return getMenuItemName(getMenuItemInfo(index)); }
    std::string getMenuItemName(const stage::ValueMap& item) const;
    /// getMenuPath() + name + "/".
    std::string getMenuItemPath(int index) const { return getMenuItemPath(getMenuItemInfo(index)); }
    std::string getMenuItemPath(const stage::ValueMap& item) const;
    int getMenuItemCount(int index) const { return getMenuItemCount(getMenuItemInfo(index)); }
    int getMenuItemCount(const stage::ValueMap& item) const;
    /// The index of the first item named exactly `name`, else -1.
    int getMenuItemIndexByName(const std::string& name) const;
    /// "subItems" as stored (null when absent).
    const stage::Value& getSubMenuItemsInfo(int index) const;
    bool haveSubMenuItems(int index) const;
    bool haveBackButton(int index) const { return haveBackButton(getMenuItemInfo(index)); }
    bool haveBackButton(const stage::ValueMap& item) const;

    const stage::ValueMap& getDictionary() const { return dictionary; }
    const std::string& getPath() const { return path; }

private:
    const stage::ValueVector& items() const;

    stage::ValueMap dictionary;
    std::string path;
};

}  // namespace kp
