// The outside services of a test machine: the recording spreadsheet program (the
// backend's, whose windows it also shows), the scripted HTTP client and the loopback
// network of datagrams. Services() hands them to the main window as the start does.
#pragma once

#include "ui/not_in_core.h"

#include "headless/fake_datagrams.h"
#include "headless/headless_backend.h"
#include "services/services.h"

namespace headless {

class HeadlessServices {
 public:
  explicit HeadlessServices(HeadlessBackend& backend) : backend_(backend) {}

  // Makes the HTTP clients; none (a client that cannot be made) when unset.
  update::HttpDownFactory http_down_factory;
  FakeDatagramNetwork datagrams;

  // Factories that look at the fields above when called, so a test may set them later.
  services::Services Services();

 private:
  HeadlessBackend& backend_;
};

}  // namespace headless
