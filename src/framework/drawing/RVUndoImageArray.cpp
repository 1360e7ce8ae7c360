/*
 * Makes an empty, autoreleased history; whoever keeps it must retain it.
 */
#include "framework/drawing/RVUndoImageArray.h"

#include "stage/base/Create.h"

RVUndoImageArray* RVUndoImageArray::create() { return stage::makeAutoreleased(new RVUndoImageArray()); }
