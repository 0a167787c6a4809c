// A drag-and-drop component whose data formats serve one side, as the multi-source and
// multi-target components do.
#pragma once

#include "dragdrop/data_format.h"
#include "dragdrop/drag_drop_component.h"

#include <memory>

class SideComponent : public TDragDropComponent {
public:
    explicit SideComponent(TConversionScopes Scope) : TDragDropComponent(nullptr), scope_(Scope)
    {
        DataFormats = std::make_unique<TDataFormats>();
    }
    TConversionScopes DataFormatScope() const override { return scope_; }

private:
    TConversionScopes scope_;
};
