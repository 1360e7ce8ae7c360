/*
 * Creates the empty history list, autoreleased, so an owner must retain it.
 */
#include "framework/drawing/RVUndoImageArray.h"

RVUndoImageArray* RVUndoImageArray::create() {
    auto* array = new RVUndoImageArray();
    array->autorelease();
    return array;
}
