/*
 * Holds the palette as compile-time constants, so that meshes built in different places match
 * without passing colours around. Channels are fractions from 0 to 1, and every entry is opaque.
 * The constants are inline, so the header can be included in many source files without duplicate
 * definitions.
 */
#pragma once
// The colors the game's meshes are painted in, shared by the ferry, the cars and the harbour.
#include <glm/glm.hpp>

namespace Livery {

// Fills in an alpha of 1; channel values are taken as given, without clamping.
inline constexpr glm::vec4 rgb(float r, float g, float b) { return glm::vec4(r, g, b, 1.0f); }

inline constexpr glm::vec4 kNavy = rgb(0.10f, 0.17f, 0.34f);
inline constexpr glm::vec4 kAntifouling = rgb(0.55f, 0.12f, 0.09f);
inline constexpr glm::vec4 kWhite = rgb(0.93f, 0.93f, 0.91f);
inline constexpr glm::vec4 kDeck = rgb(0.30f, 0.35f, 0.33f);
inline constexpr glm::vec4 kLaneYellow = rgb(0.92f, 0.78f, 0.15f);
inline constexpr glm::vec4 kWindow = rgb(0.10f, 0.14f, 0.20f);
inline constexpr glm::vec4 kFunnel = rgb(0.95f, 0.72f, 0.12f);
inline constexpr glm::vec4 kSoot = rgb(0.08f, 0.08f, 0.08f);
inline constexpr glm::vec4 kLifeboat = rgb(0.98f, 0.45f, 0.08f);
inline constexpr glm::vec4 kGlass = rgb(0.16f, 0.22f, 0.28f);
inline constexpr glm::vec4 kTrim = rgb(0.14f, 0.14f, 0.15f);
inline constexpr glm::vec4 kHeadlight = rgb(1.0f, 0.96f, 0.82f);
inline constexpr glm::vec4 kTaillight = rgb(0.75f, 0.05f, 0.05f);
inline constexpr glm::vec4 kTyre = rgb(0.07f, 0.07f, 0.08f);
inline constexpr glm::vec4 kHub = rgb(0.72f, 0.73f, 0.75f);
// The default ground of HarbourMeshes::tyreTracks repeats these numbers in its header, and the
// quay's top uses this constant. Changing it alone would make the faded ends of the tracks stand
// out against the concrete.
inline constexpr glm::vec4 kConcrete = rgb(0.62f, 0.61f, 0.58f);
// Darker than the top, at roughly 77 % of kConcrete, so the quay's edge stays readable.
inline constexpr glm::vec4 kConcreteSide = rgb(0.48f, 0.47f, 0.45f);
inline constexpr glm::vec4 kFender = rgb(0.09f, 0.09f, 0.09f);
inline constexpr glm::vec4 kBollard = rgb(0.16f, 0.16f, 0.17f);
inline constexpr glm::vec4 kTowerRed = rgb(0.78f, 0.10f, 0.10f);
inline constexpr glm::vec4 kLantern = rgb(1.0f, 0.93f, 0.62f);
inline constexpr glm::vec4 kGallery = rgb(0.20f, 0.20f, 0.22f);
inline constexpr glm::vec4 kDeckPaint = rgb(0.70f, 0.70f, 0.66f);
inline constexpr glm::vec4 kHatchDark = rgb(0.12f, 0.12f, 0.12f);
inline constexpr glm::vec4 kScupper = rgb(0.14f, 0.13f, 0.13f);
inline constexpr glm::vec4 kRust = rgb(0.50f, 0.30f, 0.16f);
inline constexpr glm::vec4 kRustDark = rgb(0.45f, 0.22f, 0.09f);
inline constexpr glm::vec4 kBark = {0.42f, 0.29f, 0.18f, 1.0f};
inline constexpr glm::vec4 kFir = {0.16f, 0.38f, 0.20f, 1.0f};
// For the upper cone of the tree, to set it off from the lower one in kFir.
inline constexpr glm::vec4 kFirLight = {0.20f, 0.45f, 0.23f, 1.0f};

}  // namespace Livery
