// The base of the framework's own instant actions (remove the node, set its
// z-order, stop a sound...): a subclass stores its values as plain members,
// implements execute(target), and gets clone() for free, since cloning copies
// the subclass's members through its copy constructor (hold engine objects in
// RefPtr members so that copies retain them). Tags are not copied, as with
// every clone. The subclass names itself as the template argument:
//
//   class RemoveSelf : public CustomInstant<RemoveSelf> {
//   public:
//       static RemoveSelf* create();
//   protected:
//       void execute(Node* target) override { target->removeFromParent(); }
//   };
//
// Main thread only.
#pragma once

#include "stage/actions/ActionInstant.h"
#include "stage/base/Create.h"

namespace stage {

template <typename Derived>
class CustomInstant : public ActionInstant {
public:
    /// A copy of the subclass with the same stored values (autoreleased).
    ActionInstant* clone() const override {
        return makeAutoreleased(new Derived(static_cast<const Derived&>(*this)));
    }

    /// Runs execute() on the target; nothing without one.
    void update(float) override {
        if (Node* target = getTarget()) execute(target);
    }

protected:
    CustomInstant() = default;
    /// Copies start unbound, with their own reference count and no tag.
    CustomInstant(const CustomInstant&) : ActionInstant() {}
    CustomInstant& operator=(const CustomInstant&) = delete;

    /// The action's effect, with its (non-null) target.
    virtual void execute(Node* target) = 0;
};

}  // namespace stage
