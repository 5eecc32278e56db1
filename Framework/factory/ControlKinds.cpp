/*
 * Creates controls by kind from a constant table that pairs each kind with a maker function;
 * install() registers the lookup with Control.
 */
#include "Framework/factory/ControlKinds.h"

#include "Framework/guide/GuideView.h"
#include "Framework/offers/PurchaseGuideView.h"
#include "Framework/overlay/ActivityZone.h"
#include "Framework/overlay/DiagnosticZone.h"
#include "Framework/service/KivoService.h"
#include "Framework/ui/Control.h"

namespace {

// Gives every class a maker of the same signature, so that its address fits the table. The class
// needs a default constructor and must convert to Control.
template <class T>
std::unique_ptr<Control> makeOne()
{
    return std::make_unique<T>();
}

struct Kind {
    KivoControlType kind;
    std::unique_ptr<Control> (*make)();
};

// A new kind needs a row here and its header above.
constexpr Kind kKinds[] = {
    {KivoControlType::ActivityZone, &makeOne<ActivityZone>},
    {KivoControlType::DiagnosticZone, &makeOne<DiagnosticZone>},
    {KivoControlType::GuideView, &makeOne<GuideView>},
    {KivoControlType::PurchaseGuideView, &makeOne<PurchaseGuideView>},
    {KivoControlType::Service, &makeOne<KivoService>},
};

} // namespace

void ControlKinds::install() { Control::setUpperKinds(&ControlKinds::make); }

std::unique_ptr<Control> ControlKinds::make(KivoControlType kind)
{
    for (const Kind& k : kKinds) {
        if (k.kind == kind)
            return k.make();
    }
    return nullptr;
}
