// Camera: the view the scene is drawn from; the first enabled one tagged "MainCamera" is the main camera.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"

namespace suds {

class Camera : public ComponentT<Camera> {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    Color backgroundColor{0.55f, 0.78f, 0.95f, 1.f};
    // Behind everything: the background colour alone, or a sky that rises from a paler horizon (the
    // colour of the fog) to the background colour overhead.
    bool sky = false;
    // Distance fog: shapes start to fade into the horizon's colour at fogStart and are gone in it at
    // fogEnd (world units from the camera).
    float fogStart = 45.f;
    float fogEnd = 130.f;

    // The main camera of the current scenes, or null.
    static Camera* main();

    float aspect() const;  // screen width / height
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // Screen points are pixels with the origin at the bottom left; z of a world-to-screen result is
    // the distance in front of the camera.
    Ray ScreenPointToRay(const Vec2& screenPoint) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPointAndDepth) const;
};

}  // namespace suds
