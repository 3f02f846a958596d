// A program that runs all day makes widgets screen after screen: those it has let go must
// leave the device, while those still held stay reachable by their number.
#include <gtest/gtest.h>

#include "platform/rfterm/device.h"
#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"
#include "platform/rfterm/widgets.h"

namespace ostrel::rfterm {
namespace {

constexpr int kBoxes = 5000;

// One message box as the programs show it: made, drawn, taken off and let go.
void ShowAndDropABox(WidgetFactory& factory) {
    WidgetCollection box;
    factory.NewLabel(0, 3, 20, 0, "Moved !", box);
    factory.NewLabel(0, 4, 20, 0, "3 items", box);
    factory.NewButton(0, 9, 20, 0, "Continue...", box);
    box.Draw();
    box.Clear();
}

TEST(WidgetLifetime, WidgetsLetGoLeaveTheDeviceAndThoseHeldStayReachable) {
    UseScript({Event::Touch(1, "P01000079"), Event::Touch(2, "2")});
    MenuObject menu;
    for (const char* item : {"B1", "B2"}) menu.AddMenuItem(item);
    menu.StoreMenu("MenuBays");
    WidgetFactory factory;
    WidgetCollection screen;
    const Widget pallet = factory.NewField(0, 1, 10, 1, "", screen);
    const Widget bays = factory.NewPopup(0, 2, 10, 0, "MenuBays", 1, screen);
    screen.Draw();
    for (int i = 0; i < kBoxes; ++i) ShowAndDropABox(factory);
    EXPECT_LT(Device::Instance().WidgetsKnown(), 1000u) << "of " << 2 + 3 * kBoxes << " made";

    // The screen's widgets, made before every box, still take the events that name them.
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "P01000079");
    EXPECT_EQ(pallet.ShownText(), "P01000079");
    EXPECT_EQ(io.ReadInput(), "2");
    EXPECT_EQ(io.ReadInputType(), kInputPopup);
    EXPECT_EQ(bays.ShownText(), "B2");
}

}  // namespace
}  // namespace ostrel::rfterm
