#pragma once
// Geometry checks shared by the mesh tests.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace skipper::test {

// Validates, then checks what the GL backend relies on: unit normals, every triangle wound so its
// face normal agrees with its vertex normals, sub-meshes laid end to end over all indices.
inline ::testing::AssertionResult wellFormed(const MeshData& mesh) {
    try {
        mesh.validate();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << e.what();
    }
    if (mesh.indices.empty()) return ::testing::AssertionFailure() << mesh.name << " has no triangles";
    for (size_t i = 0; i < mesh.normals.size(); ++i) {
        const float len = glm::length(mesh.normals[i]);
        if (std::abs(len - 1.0f) > 1e-4f)
            return ::testing::AssertionFailure() << mesh.name << ": normal " << i << " has length " << len;
    }
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]];
        const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-10f)
            return ::testing::AssertionFailure() << mesh.name << ": triangle " << t / 3 << " has no area";
        for (int k = 0; k < 3; ++k) {
            if (glm::dot(glm::normalize(n), mesh.normals[mesh.indices[t + k]]) < 0.3f)
                return ::testing::AssertionFailure()
                       << mesh.name << ": triangle " << t / 3 << " is wound against its normals";
        }
    }
    uint32_t next = 0;
    for (size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const SubMesh sm = mesh.subMesh(s);
        if (sm.firstIndex != next)
            return ::testing::AssertionFailure()
                   << mesh.name << ": sub-mesh " << s << " starts at " << sm.firstIndex << ", expected " << next;
        next = sm.firstIndex + sm.indexCount;
    }
    if (next != mesh.indices.size())
        return ::testing::AssertionFailure()
               << mesh.name << ": sub-meshes cover " << next << " of " << mesh.indices.size() << " indices";
    return ::testing::AssertionSuccess();
}

// Volume enclosed by the triangles, positive when they face outward (only meaningful for closed
// meshes: an open one leaks).
inline float signedVolume(const MeshData& mesh) {
    double v = 0.0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::dvec3 a = mesh.positions[mesh.indices[t]];
        const glm::dvec3 b = mesh.positions[mesh.indices[t + 1]];
        const glm::dvec3 c = mesh.positions[mesh.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(v);
}

inline Bounds subMeshBounds(const MeshData& mesh, size_t subMesh) {
    const SubMesh sm = mesh.subMesh(subMesh);
    Bounds b{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (uint32_t i = sm.firstIndex; i < sm.firstIndex + sm.indexCount; ++i) {
        b.min = glm::min(b.min, mesh.positions[mesh.indices[i]]);
        b.max = glm::max(b.max, mesh.positions[mesh.indices[i]]);
    }
    return b;
}

// A shape as its builder documents it: well formed, colored throughout, in so many sub-meshes,
// filling exactly the box it promises.
struct ShapeCase {
    std::string label;
    std::function<MeshData()> make;
    Bounds expected;
    size_t subMeshes;
};

inline void expectDocumentedShapes(const std::vector<ShapeCase>& cases) {
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const MeshData mesh = c.make();
        EXPECT_TRUE(wellFormed(mesh));
        EXPECT_EQ(mesh.colors.size(), mesh.positions.size());
        EXPECT_EQ(mesh.subMeshCount(), c.subMeshes);
        const Bounds b = mesh.bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.min[axis], c.expected.min[axis], 1e-3f) << "min on axis " << axis;
            EXPECT_NEAR(b.max[axis], c.expected.max[axis], 1e-3f) << "max on axis " << axis;
        }
    }
}

// Calls that must be refused with std::invalid_argument whose message holds the text.
struct RefusedCall {
    const char* expectText;
    std::function<void()> call;
};

inline void expectRefused(const std::vector<RefusedCall>& cases) {
    for (const RefusedCall& c : cases) {
        SCOPED_TRACE(c.expectText);
        try {
            c.call();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.expectText), std::string::npos) << e.what();
        }
    }
}

}  // namespace skipper::test
