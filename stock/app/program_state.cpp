/*
 * Keeps a single widget collection for the login, built on first use; references from LoginWidgets
 * dangle once ReleaseLoginWidgets has run, and the next call builds a new one.
 */
#include <memory>

#include "stock/app/screens.h"

namespace ostrel::stock {
namespace {

std::unique_ptr<rfterm::WidgetCollection>& LoginCollection() {
    static std::unique_ptr<rfterm::WidgetCollection> collection;
    return collection;
}

}  // namespace

rfterm::WidgetCollection& LoginWidgets() {
    auto& collection = LoginCollection();
    if (!collection) collection = std::make_unique<rfterm::WidgetCollection>();
    return *collection;
}

void ReleaseLoginWidgets() { LoginCollection().reset(); }

}  // namespace ostrel::stock
