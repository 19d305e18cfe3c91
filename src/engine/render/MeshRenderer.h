/*
 * Declares a renderer that shares one mesh with whoever else holds it and passes it on at drawing
 * time.
 */
#pragma once

#include "engine/render/Renderer.h"

namespace qel {

/// Draws a mesh where its object is.
class MeshRenderer : public Renderer {
public:
    explicit MeshRenderer(SceneObject& object, std::shared_ptr<Mesh> mesh = nullptr,
                          std::vector<std::shared_ptr<Material>> materials = {});

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    // Null is allowed: Prepare then returns false and nothing is drawn.
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    bool Prepare(const Camera& camera, DrawSource& source) override;

protected:
    Bounds ComputeWorldBounds() const override;

private:
    std::shared_ptr<Mesh> _mesh;
};

} // namespace qel
