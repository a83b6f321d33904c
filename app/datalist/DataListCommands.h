#pragma once

// The commands on the data list's selected rows, shared by the view, which
// runs them from the menus, and the list's own pop-up menu.
constexpr int kCloseDataSetCommand = 32815;
constexpr int kGetInfoCommand = 32795;
constexpr int kViewImagesCommand = 32866;
constexpr int kFindSimilarCommand = 32838;
constexpr int kFindSimilarAsGraphCommand = 32839;
