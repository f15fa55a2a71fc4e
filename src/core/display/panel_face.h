#pragma once

namespace vistrel {

// The face the window's panels and notes are written in. It is not the patterns' face (CTextFace): the
// panels are never part of a render, so they take the face setup installs everywhere.
constexpr const char* kPanelFamily = "Liberation Sans";

} // namespace vistrel
