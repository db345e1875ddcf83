#pragma once

namespace repquib {

// False where the platform cannot show a window's opacity or shape (headless runs):
// those plugins keep the value but warn at every call, so the calls are left out.
bool platformShowsWindowEffects();

} // namespace repquib
