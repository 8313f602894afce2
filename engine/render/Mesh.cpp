/*
 * Shares procedural meshes by shape key and uploads mesh data to the device when first asked for.
 * The cache holds weak pointers, so a mesh lives only as long as its users. Device ids are stored
 * with the device generation they came from; another generation means a new upload.
 */
#include "engine/render/Mesh.h"

#include <map>

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshSimplifier.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace skipper {

namespace {
// Never destroyed: meshes held in statics may go at exit after this table would.
std::map<std::string, std::weak_ptr<const Mesh>>& cache() {
    static auto* c = new std::map<std::string, std::weak_ptr<const Mesh>>();
    return *c;
}
}  // namespace

std::shared_ptr<const Mesh> Mesh::procedural(const Shape& shape) {
    const std::string key = shape.key();
    auto& slot = cache()[key];
    // An expired slot falls through and is refilled by the new mesh.
    if (auto m = slot.lock()) return m;
    MeshData data = MeshFactory::build(shape);
    data.name = key;
    std::shared_ptr<const Mesh> m(new Mesh(std::move(data), shape));
    slot = m;
    return m;
}

std::shared_ptr<const Mesh> Mesh::box(const glm::vec3& size) {
    return procedural(MeshFactory::shape("box").setVec3("size", size));
}

std::shared_ptr<const Mesh> Mesh::fromData(MeshData data) {
    data.validate();
    return std::shared_ptr<const Mesh>(new Mesh(std::move(data), std::nullopt));
}

Mesh::Mesh(MeshData data, std::optional<Shape> shape) : data_(std::move(data)), shape_(std::move(shape)) {
    bounds_ = data_.bounds();
    // Half the diagonal of the bounds: a 3 x 4 x 12 size gives 13 / 2 = 6.5.
    radius_ = glm::length(bounds_.size()) * 0.5f;
}

Mesh::~Mesh() {
    if (shape_) {
        // Another mesh of the same shape may have taken the slot since this one was made.
        auto it = cache().find(shape_->key());
        // This mesh's own weak pointer has expired by now, so a live one belongs to a newer mesh
        // and stays.
        if (it != cache().end() && it->second.expired()) cache().erase(it);
    }
    if (deviceMesh_ == 0 && farDeviceMesh_ == 0) return;
    Renderer& r = Renderer::instance();
    auto release = [&](uint32_t id, uint64_t generation) {
        // An id from an earlier generation may name a different mesh on the present device, so it
        // is not released.
        if (id != 0 && generation == r.deviceGeneration() && r.device().hasMesh(id)) r.device().releaseMesh(id);
    };
    release(deviceMesh_, deviceGeneration_);
    release(farDeviceMesh_, farDeviceGeneration_);
}

uint32_t Mesh::deviceMesh(RenderDevice& device, uint64_t generation) const {
    if (deviceMesh_ == 0 || deviceGeneration_ != generation) {
        deviceMesh_ = device.uploadMesh(data_);
        deviceGeneration_ = generation;
    }
    return deviceMesh_;
}

uint32_t Mesh::farDeviceMesh(RenderDevice& device, uint64_t generation) const {
    if (!far_) {
        // Without a cell size the copy equals the original, fails the test below and the near mesh
        // serves.
        far_ = farCell() > 0.0f ? MeshSimplifier::clustered(data_, farCell()) : data_;
        // Each draw costs something of its own: a copy must save a good part of the triangles.
        farWorthIt_ = far_->triangleCount() > 0 && far_->triangleCount() * 10 <= data_.triangleCount() * 7;
        // Drops the copy's data but leaves far_ set, so the simplifier isn't run again on each
        // call.
        if (!farWorthIt_) far_ = MeshData{};
    }
    if (!farWorthIt_) return deviceMesh(device, generation);
    if (farDeviceMesh_ == 0 || farDeviceGeneration_ != generation) {
        farDeviceMesh_ = device.uploadMesh(*far_);
        farDeviceGeneration_ = generation;
    }
    return farDeviceMesh_;
}

}  // namespace skipper
