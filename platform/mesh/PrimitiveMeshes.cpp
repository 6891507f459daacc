/*
 * Builds the cube face by face: each table row gives a normal and two in-plane axes, from which
 * four corners, their texture coordinates and two triangles are worked out. The arrays are filled
 * first and then handed to the mesh, vertices leading, because the mesh checks the other arrays
 * and the triangle indices against the vertex count.
 */
#include "platform/mesh/PrimitiveMeshes.h"

#include <vector>

#include <glm/geometric.hpp>

namespace Tamsel::Engine {

std::shared_ptr<Mesh> CreateCubeMesh() {
    struct Face {
        glm::vec3 normal, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> triangles;
    for (const Face& f : faces) {
        const auto base = static_cast<uint32_t>(vertices.size());
        const glm::vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const glm::vec2& c : corners) {
            // For corner (0, 0) of the +x face this is 0.5 * (1, 0, 0) - 0.5 * (0, 0, 1) - 0.5 *
            // (0, 1, 0) = (0.5, -0.5, -0.5).
            vertices.push_back(0.5f * f.normal + (c.x - 0.5f) * f.u + (c.y - 0.5f) * f.v);
            normals.push_back(f.normal);
            uv.push_back(c);
        }
        // Front faces wind clockwise seen from outside: their edges' cross product points out.
        const glm::vec3 out = glm::cross(vertices[base + 1] - vertices[base], vertices[base + 2] - vertices[base]);
        const bool outward = glm::dot(out, f.normal) > 0;
        const uint32_t order[] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; i += 3) {
            triangles.push_back(base + order[i]);
            // Swapping the last two corners reverses the winding, so a face stays outward
            // whichever way its u and v turn.
            triangles.push_back(base + order[outward ? i + 1 : i + 2]);
            triangles.push_back(base + order[outward ? i + 2 : i + 1]);
        }
    }
    auto mesh = std::make_shared<Mesh>("Cube");
    mesh->set_vertices(std::move(vertices));
    mesh->set_normals(std::move(normals));
    mesh->set_uv(std::move(uv));
    mesh->SetTriangles(std::move(triangles), 0);
    return mesh;
}

}  // namespace Tamsel::Engine
