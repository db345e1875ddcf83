#pragma once

namespace repquib {

// Puts every window this version has into the window catalog.
void registerApplicationWindows();

} // namespace repquib
