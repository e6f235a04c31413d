#pragma once

// The imaging steps of the handlers: reload the assets at a roll, recompose
// the two pictures after every change, paint them. Kept behind an interface so
// the handlers run without image files; NoPictures skips all three.

#include "model/weapon_state.h"
#include "ui/frontend/dialog_view.h"

namespace korvane {

class WeaponPictures {
 public:
  virtual ~WeaponPictures() = default;

  // Rereads every asset; a missing property picture shows "ERROR" through the
  // view. A file that cannot be read or decoded counts as missing: nothing a
  // file holds makes a roll fail part way.
  virtual void Load(DialogView& view) = 0;
  // Recomposes the panel and the star list from the state and moves, shows and
  // enables the star boxes of the held stars beside their rows.
  virtual void Compose(const WeaponState& state, DialogView& view) = 0;
  // Paints the panel at (0, 0), then the property picture at (330, 0), on a
  // view that shows pictures.
  virtual void Present(DialogView& view) = 0;
};

class NoPictures final : public WeaponPictures {
 public:
  void Load(DialogView&) override {}
  void Compose(const WeaponState&, DialogView&) override {}
  void Present(DialogView&) override {}
};

}  // namespace korvane
