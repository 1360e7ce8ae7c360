/*
 * Holds the one installed transport pointer, null until install() is called, and never deletes it.
 */
#include "framework/utils/RVBridgeTransport.h"

namespace {
RVBridgeTransport* s_transport = nullptr;  // not owned
}  // namespace

RVBridgeTransport* RVBridgeTransport::get() { return s_transport; }

void RVBridgeTransport::install(RVBridgeTransport* transport) { s_transport = transport; }
