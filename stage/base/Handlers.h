// Handler types: a target object plus a member-function pointer on Ref. Targets
// are never retained; whoever registers a handler unregisters it before the
// target goes away. STAGE_SELECTOR casts a member function of a subclass.
#pragma once

#include "stage/base/Ref.h"

namespace stage {

class Node;

using SEL_SCHEDULE = void (Ref::*)(float dt);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncND = void (Ref::*)(Node*, void*);
using SEL_CallFuncNI = void (Ref::*)(Node*, int);
using SEL_CallFuncO = void (Ref::*)(Ref*);
using SEL_MenuHandler = void (Ref::*)(Ref*);
using SEL_BoolN = bool (Ref::*)(Node*);
using SEL_BoolND = bool (Ref::*)(Node*, void*);

}  // namespace stage

/// Casts `&Class::method` to the handler type `type`.
#define STAGE_SELECTOR(type, method) static_cast<type>(&method)
#define schedule_selector(method) STAGE_SELECTOR(::stage::SEL_SCHEDULE, method)
#define callfunc_selector(method) STAGE_SELECTOR(::stage::SEL_CallFunc, method)
#define callfuncN_selector(method) STAGE_SELECTOR(::stage::SEL_CallFuncN, method)
#define callfuncND_selector(method) STAGE_SELECTOR(::stage::SEL_CallFuncND, method)
#define callfuncO_selector(method) STAGE_SELECTOR(::stage::SEL_CallFuncO, method)
#define menu_selector(method) STAGE_SELECTOR(::stage::SEL_MenuHandler, method)
