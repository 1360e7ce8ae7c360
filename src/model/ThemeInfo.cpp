/*
 * Builds theme records from configuration dictionaries and manages their three strings. Every
 * change of a string goes through model_config::assign, which keeps the reference counts balanced.
 */
#include "model/ThemeInfo.h"

#include "model/ConfigValues.h"
#include "stage/base/Create.h"

ThemeInfo* ThemeInfo::create() {
    return stage::makeAutoreleased(new ThemeInfo(), [](ThemeInfo*) { return true; });
}

ThemeInfo* ThemeInfo::themeInfoWithDict(const stage::ValueMap* dictionary) {
    if (!dictionary) return nullptr;
    // Autoreleased, so the caller must retain the record to keep it.
    ThemeInfo* info = create();
    info->setThemeName(model_config::string(*dictionary, "theme_name"));
    info->setContentDirectory(model_config::string(*dictionary, "content_directory"));
    info->setIconDirectory(model_config::string(*dictionary, "icon_directory"));
    info->setItemsCount(model_config::integer(*dictionary, "items_count"));
    return info;
}

ThemeInfo::~ThemeInfo() {
    // Assigning null gives up the record's reference; the fields are used directly, without the
    // virtual setters.
    model_config::assign(themeName, nullptr);
    model_config::assign(contentDirectory, nullptr);
    model_config::assign(iconDirectory, nullptr);
}

void ThemeInfo::setThemeName(stage::String* name) { model_config::assign(themeName, name); }

void ThemeInfo::setContentDirectory(stage::String* directory) {
    model_config::assign(contentDirectory, directory);
}

void ThemeInfo::setIconDirectory(stage::String* directory) { model_config::assign(iconDirectory, directory); }
