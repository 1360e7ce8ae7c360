/*
 * Turns one configuration dictionary into a reference-counted category record and finds its themes
 * by name. cateInfoWithDict reads the plain values as text through the model_config helpers and
 * passes them to the setters. The string setters and the destructor share model_config::assign,
 * which keeps retains and releases balanced.
 */
#include "model/CategoryInfo.h"

#include "model/ConfigValues.h"
#include "stage/base/Create.h"

CategoryInfo* CategoryInfo::create() {
    return stage::makeAutoreleased(new CategoryInfo(), [](CategoryInfo*) { return true; });
}

CategoryInfo* CategoryInfo::cateInfoWithDict(const stage::ValueMap* dictionary) {
    if (!dictionary) return nullptr;
    using namespace model_config;
    // The sprite file, z-order, position, scale and rotation are not read here and keep their
    // constructor values, so scale stays 0.
    CategoryInfo* info = create();
    info->setCategoryName(string(*dictionary, "category_name"));
    info->setLayerType(string(*dictionary, "layer_type"));
    info->setMakeupMode(integer(*dictionary, "makeup_mode"));
    // The text must parse to exactly 1: "2" gives false, and so does "yes", which atoi reads as 0.
    info->setCancelAble(integer(*dictionary, "cancel_able") == 1);
    info->setPenAutoRotate(integer(*dictionary, "pen_rotate") == 1);
    info->setDrawStep(integer(*dictionary, "pen_step"));
    info->setPenOpacity(integer(*dictionary, "pen_opacity"));
    info->setPenScale(real(*dictionary, "pen_scale"));
    const stage::Value* themes = dictionary->find("themes");
    // A missing or non-array "themes" leaves the list empty; entries that are not dictionaries are
    // skipped.
    if (themes && themes->getType() == stage::Value::Type::kArray) {
        stage::Vector<ThemeInfo*> list;
        for (const stage::Value& theme : themes->asValueVector()) {
            if (theme.getType() != stage::Value::Type::kDictionary) continue;
            list.pushBack(ThemeInfo::themeInfoWithDict(&theme.asValueMap()));
        }
        info->setThemes(list);
    }
    return info;
}

CategoryInfo::~CategoryInfo() {
    // Assigning null drops the reference held; the themes are released by their own vector.
    model_config::assign(categoryName, nullptr);
    model_config::assign(layerType, nullptr);
    model_config::assign(spriteFileName, nullptr);
}

void CategoryInfo::setCategoryName(stage::String* name) { model_config::assign(categoryName, name); }

void CategoryInfo::setLayerType(stage::String* type) { model_config::assign(layerType, type); }

void CategoryInfo::setSpriteFileName(stage::String* file) { model_config::assign(spriteFileName, file); }

ThemeInfo* CategoryInfo::getTheme(const char* name) const {
    if (!name) return nullptr;
    for (ThemeInfo* theme : themes) {
        if (theme->getThemeName() && theme->getThemeName()->getString() == name) return theme;
    }
    return nullptr;
}
