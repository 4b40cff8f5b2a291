#pragma once
// The pictures the plug-ins carry inside themselves: the about box and its
// credits ("splashscreen.png", "upscroll.png"), the walking bug
// ("bunnybug.png"), the cord plug ("cordplug.png") and the dialog images.
// tools/skingen draws them at build time and writes their definition; the
// library tarvon_bundle_images holds it.
constexpr int kBundleImageCount = 11;

extern const char* const kBundleImageNames[kBundleImageCount];

// Hands every image to the toolkit, which then finds it by name
// (VSTGUI::CResourceDescription("cordplug.png")). Safe to call more than once.
void registerBundleImages();
