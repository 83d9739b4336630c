#pragma once
// Stand-ins for the published packages and outside services the game runs on: the ad-network SDKs
// (ads/), the analytics SDK (analytics/), the native services (native/) and the movement packages.
