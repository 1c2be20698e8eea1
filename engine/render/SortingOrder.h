#pragma once
// Bands of Canvas::sortingOrder. A canvas with a higher order draws above, and takes the pointer
// first (the UI raycaster follows the drawing order). Members of a band keep their own order in
// steps of 10 above the band's value, and stay below the next band.
//
//   band           value  draws
//   SceneContent       0  a scene's own canvases; the default of a new canvas (0..99)
//   FrameOverlay     100  a scene's frame over its content: score bar and what flies into it,
//                         confirmations, the recording panel
//   Reward           200  result screens over the frame
//   SystemDialog     300  app-wide panels over every scene: loading, settings, sign-in, time-out,
//                         exit
//   TouchEffect     1000  the touch feedback over everything
//
// Host toasts are drawn by the host over the finished frame, above every band.

namespace engine::SortingOrder {

inline constexpr int SceneContent = 0;
inline constexpr int FrameOverlay = 100;
inline constexpr int Reward = 200;
inline constexpr int SystemDialog = 300;
inline constexpr int TouchEffect = 1000;

// The step between members of one band.
inline constexpr int Step = 10;

}  // namespace engine::SortingOrder
