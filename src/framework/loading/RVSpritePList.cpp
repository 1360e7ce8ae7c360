#include "framework/loading/RVSpritePList.h"

#include "stage/base/Create.h"
#include "stage/services/PropertyList.h"

RVSpritePList* RVSpritePList::create(const std::string& file, bool lazy) {
    return stage::makeAutoreleased(new RVSpritePList(), [&](RVSpritePList* sprite) {
        if (sprite->init() && sprite->initFromPListFile(file, lazy)) return true;
        sprite->clearSubNodes();
        return false;
    });
}

RVSpritePList::~RVSpritePList() = default;

bool RVSpritePList::initFromPListFile(const std::string& file, bool lazy) {
    // Reading twice must not leave the first reading's sub-sprites under the
    // same tags as the new ones.
    clearSubNodes();
    // A missing or malformed file was logged by the reader and reads as empty.
    stage::ValueMap dict = stage::PropertyList::dictionaryFromFile(file);
    loadSpriteFromDict(this, dict, lazy);
    loadSpritesFromDict(dict, lazy);
    loadRectsFromDict(dict);
    return true;
}

void RVSpritePList::loadVisibleSpriteTexture(bool async) {
    if (!getSpriteFileName().empty()) loadSpriteTexture(async);
    RVNodePList::loadVisibleSpriteTexture(async);
}
