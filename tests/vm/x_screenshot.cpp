/*
 * Copies the root window of an X display into memory, converts each pixel to 8-bit red, green and
 * blue through the image's channel masks, and writes the result as a PPM file.
 */
#include "x_screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace quorix::vm {
namespace {

// The lowest set bit's position and the mask's width: how a channel sits in a pixel.
int Shift(unsigned long mask) {
  int shift = 0;
  // The test for zero ends the loop for an empty mask, which would otherwise shift forever.
  while (mask != 0 && (mask & 1UL) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

unsigned char Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) {
    return 0;
  }
  // Scales any channel width to 0..255. With mask 0xF800 the shift is 11 and max is 31, so a
  // channel value of 31 gives 255 and 16 gives 131.
  const unsigned long value = (pixel & mask) >> Shift(mask);
  const unsigned long max = mask >> Shift(mask);
  return static_cast<unsigned char>(value * 255 / max);
}

}  // namespace

bool SaveXScreen(const std::string& display, const std::string& path) {
  // The deleter closes the connection on every return path; the image has no such owner and is
  // destroyed by hand.
  const std::unique_ptr<Display, int (*)(Display*)> dpy(XOpenDisplay(display.c_str()),
                                                        XCloseDisplay);
  if (!dpy) {
    return false;
  }
  const Window root = DefaultRootWindow(dpy.get());
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(dpy.get(), root, &attributes) == 0) {
    return false;
  }
  XImage* image = XGetImage(dpy.get(), root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return false;
  }
  const int width = image->width;
  const int height = image->height;
  // The cast comes first so that the product is computed in size_t rather than int.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  std::size_t at = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      rgb[at++] = Channel(pixel, image->red_mask);
      rgb[at++] = Channel(pixel, image->green_mask);
      rgb[at++] = Channel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fprintf(file, "P6\n%d %d\n255\n", width, height) > 0 &&
                       std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
  // fclose() stands first so that the file is closed even after a failed write, and its result
  // counts because buffered data may only fail when flushed.
  return std::fclose(file) == 0 && written;
}

}  // namespace quorix::vm
