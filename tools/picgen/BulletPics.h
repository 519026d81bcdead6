#pragma once
// The bullets' pictures and animation scripts, one per bullet kind:
// "Animation\Bullets\<kind>.anm" for the monsters' weapons and
// "Bullet_Fire.anm", "Bullet_Ice.anm", "Bullet_Lightning.anm" for the
// heroes' attacks.

#include <string>

namespace pic {
// False when a file could not be written.
bool DrawBulletPictures(const std::string& outDir);
}  // namespace pic
