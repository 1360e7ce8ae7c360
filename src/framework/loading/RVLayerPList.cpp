/*
 * Builds a layer from a property list: the factory initialises the node, then the file is parsed
 * once and its dictionary feeds the attributes, the sub-sprites and the rectangles in turn.
 */
#include "framework/loading/RVLayerPList.h"

#include "stage/base/Create.h"
#include "stage/services/PropertyList.h"

RVLayerPList* RVLayerPList::create(const std::string& file, bool lazy) {
    return stage::makeAutoreleased(new RVLayerPList(), [&](RVLayerPList* layer) {
        if (layer->init() && layer->initFromPListFile(file, lazy)) return true;
        layer->clearSubNodes();
        layer->removeAllChildrenWithCleanup(true);
        return false;
    });
}

RVLayerPList::~RVLayerPList() = default;

bool RVLayerPList::initFromPListFile(const std::string& file, bool lazy) {
    clearSubNodes();
    // Also drops children that are not sub-nodes, which clearSubNodes leaves in place.
    removeAllChildrenWithCleanup(true);
    // A missing or malformed file was logged by the reader and reads as empty.
    stage::ValueMap dict = stage::PropertyList::dictionaryFromFile(file);
    setAttributesFromDict(this, dict);
    loadSpritesFromDict(dict, lazy);
    loadRectsFromDict(dict);
    return true;
}
