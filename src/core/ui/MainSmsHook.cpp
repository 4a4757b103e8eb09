#include "MainSmsHook.h"

namespace {
MainSmsHook::Factory& factory()
{
    static MainSmsHook::Factory f;
    return f;
}
} // namespace

void MainSmsHook::setFactory(Factory f)
{
    factory() = std::move(f);
}

std::unique_ptr<MainSmsHook> MainSmsHook::create(TForm_Main& main)
{
    return factory() ? factory()(main) : nullptr;
}
