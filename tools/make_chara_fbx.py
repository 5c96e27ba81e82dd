#!/usr/bin/env python3
"""Writes data/Models/chara.fbx: the player's low-poly character.

A binary FBX 7.4 file with one mesh: legs, hips and torso, arms, a head and a
nose that shows where the character faces. Faces are quads and triangles,
wound counter-clockwise seen from outside, with flat normals by polygon
vertex; the larger arrays are zlib-compressed, as modelling tools write them.

Model axes, as the engine places the model on the player's body: +Z is up
(0.0016 m per unit, so 375 units is the body's 0.6 m), +X is forward (where
the player walks), +Y is the character's left. The feet stand at z = 0.
GlobalSettings says so (UpAxis Z, FrontAxis X, UnitScaleFactor 0.16), so a
tool, or the engine with ModelFit=1, stands it up the same way.

Usage: python3 tools/make_chara_fbx.py [OUTPUT]   (standard library only)
"""
import math
import struct
import sys
import zlib
from pathlib import Path

FBX_VERSION = 7400
GEOMETRY_ID = 1000001
MODEL_ID = 1000002


# ---- geometry ----------------------------------------------------------------

class Mesh:
    def __init__(self):
        self.points = []    # (x, y, z)
        self.polygons = []  # lists of point indices, counter-clockwise from outside

    def add_point(self, p):
        self.points.append(p)
        return len(self.points) - 1

    def add_prism(self, cx, cy, z0, z1, rx, ry, sides):
        """A vertical prism with `sides` faces (4 gives a box), capped."""
        bottom, top = [], []
        for i in range(sides):
            a = 2 * math.pi * (i + 0.5) / sides
            x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
            bottom.append(self.add_point((x, y, z0)))
            top.append(self.add_point((x, y, z1)))
        for i in range(sides):
            j = (i + 1) % sides
            self.polygons.append([bottom[i], bottom[j], top[j], top[i]])
        self.polygons.append(list(reversed(bottom)))
        self.polygons.append(list(top))

    def add_box(self, x0, x1, y0, y1, z0, z1):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.add_prism(cx, cy, z0, z1, (x1 - x0) / math.sqrt(2), (y1 - y0) / math.sqrt(2), 4)

    def add_sphere(self, cx, cy, cz, radius, segments, rings):
        top = self.add_point((cx, cy, cz + radius))
        bottom = self.add_point((cx, cy, cz - radius))
        rows = []
        for r in range(1, rings):
            polar = math.pi * r / rings
            row = []
            for s in range(segments):
                a = 2 * math.pi * s / segments
                row.append(self.add_point((cx + radius * math.sin(polar) * math.cos(a),
                                           cy + radius * math.sin(polar) * math.sin(a),
                                           cz + radius * math.cos(polar))))
            rows.append(row)
        for s in range(segments):
            t = (s + 1) % segments
            self.polygons.append([top, rows[0][s], rows[0][t]])
            for r in range(len(rows) - 1):
                self.polygons.append([rows[r][s], rows[r + 1][s], rows[r + 1][t], rows[r][t]])
            self.polygons.append([bottom, rows[-1][t], rows[-1][s]])

    def face_normal(self, polygon):
        p0, p1, p2 = (self.points[i] for i in polygon[:3])
        u = [p1[k] - p0[k] for k in range(3)]
        v = [p2[k] - p0[k] for k in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        length = math.sqrt(sum(c * c for c in n)) or 1.0
        return [c / length for c in n]


def build_character():
    mesh = Mesh()
    for side in (-1, 1):
        mesh.add_prism(0, 24 * side, 0, 165, 15, 15, 8)        # legs
        mesh.add_prism(0, 62 * side, 150, 285, 11, 11, 8)      # arms
    mesh.add_box(-22, 22, -45, 45, 160, 290)                   # hips and torso
    mesh.add_prism(0, 0, 285, 300, 12, 12, 6)                  # neck
    mesh.add_sphere(0, 0, 335, 40, 10, 8)                      # head
    mesh.add_box(36, 50, -6, 6, 322, 340)                      # nose: the front
    return mesh


# ---- binary FBX ----------------------------------------------------------------

def prop_int(value):
    return b"I" + struct.pack("<i", value)


def prop_double(value):
    return b"D" + struct.pack("<d", value)


def prop_long(value):
    return b"L" + struct.pack("<q", value)


def prop_string(text):
    data = text.encode("utf-8") if isinstance(text, str) else text
    return b"S" + struct.pack("<I", len(data)) + data


def prop_array(kind, values):
    fmt = {"d": "d", "i": "i"}[kind]
    raw = struct.pack("<%d%s" % (len(values), fmt), *values)
    if len(values) > 16:
        packed = zlib.compress(raw, 9)
        return kind.encode() + struct.pack("<III", len(values), 1, len(packed)) + packed
    return kind.encode() + struct.pack("<III", len(values), 0, len(raw)) + raw


def node(name, props=(), children=()):
    return (name, list(props), list(children))


def serialize(n, offset):
    """One node record with 32-bit offsets (FBX before 7.5) at `offset`."""
    name, props, children = n
    name_bytes = name.encode()
    prop_bytes = b"".join(props)
    head_size = 13 + len(name_bytes) + len(prop_bytes)
    body = b""
    if children:
        for child in children:
            body += serialize(child, offset + head_size + len(body))
        body += b"\0" * 13
    end = offset + head_size + len(body)
    return struct.pack("<IIIB", end, len(props), len(prop_bytes), len(name_bytes)) + name_bytes + prop_bytes + body


def setting(name, value):
    """A GlobalSettings property: an integer, or a double for a float value."""
    if isinstance(value, float):
        return node("P", [prop_string(name), prop_string("double"), prop_string("Number"), prop_string(""), prop_double(value)])
    return node("P", [prop_string(name), prop_string("int"), prop_string("Integer"), prop_string(""), prop_int(value)])


# The model's axes as the file's own: Z up, X front, 0.16 cm a unit, so that
# tools (and the engine's ModelFit) stand it up facing the way it walks.
AXIS_SETTINGS = [("UpAxis", 2), ("UpAxisSign", 1), ("FrontAxis", 0), ("FrontAxisSign", 1),
                 ("CoordAxis", 1), ("CoordAxisSign", 1), ("UnitScaleFactor", 0.16)]


def fbx_file(mesh):
    vertices = [c for p in mesh.points for c in p]
    corners, normals = [], []
    for polygon in mesh.polygons:
        corners.extend(polygon[:-1] + [-polygon[-1] - 1])
        normals.extend(mesh.face_normal(polygon) * len(polygon))
    geometry = node("Geometry", [prop_long(GEOMETRY_ID), prop_string(b"chara\x00\x01Geometry"), prop_string("Mesh")], [
        node("Vertices", [prop_array("d", vertices)]),
        node("PolygonVertexIndex", [prop_array("i", corners)]),
        node("GeometryVersion", [prop_int(124)]),
        node("LayerElementNormal", [prop_int(0)], [
            node("Version", [prop_int(102)]),
            node("Name", [prop_string("")]),
            node("MappingInformationType", [prop_string("ByPolygonVertex")]),
            node("ReferenceInformationType", [prop_string("Direct")]),
            node("Normals", [prop_array("d", normals)]),
        ]),
        node("Layer", [prop_int(0)], [
            node("Version", [prop_int(100)]),
            node("LayerElement", [], [
                node("Type", [prop_string("LayerElementNormal")]),
                node("TypedIndex", [prop_int(0)]),
            ]),
        ]),
    ])
    model = node("Model", [prop_long(MODEL_ID), prop_string(b"chara\x00\x01Model"), prop_string("Mesh")], [
        node("Version", [prop_int(232)]),
    ])
    top = [
        node("FBXHeaderExtension", [], [
            node("FBXHeaderVersion", [prop_int(1003)]),
            node("FBXVersion", [prop_int(FBX_VERSION)]),
            node("Creator", [prop_string("Veltrane tools/make_chara_fbx.py")]),
        ]),
        node("GlobalSettings", [], [
            node("Version", [prop_int(1000)]),
            node("Properties70", [], [setting(name, value) for name, value in AXIS_SETTINGS]),
        ]),
        node("Objects", [], [geometry, model]),
        node("Connections", [], [
            node("C", [prop_string("OO"), prop_long(MODEL_ID), prop_long(0)]),
            node("C", [prop_string("OO"), prop_long(GEOMETRY_ID), prop_long(MODEL_ID)]),
        ]),
    ]
    data = b"Kaydara FBX Binary  \x00\x1a\x00" + struct.pack("<I", FBX_VERSION)
    for n in top:
        data += serialize(n, len(data))
    return data + b"\0" * 13


def main():
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data/Models/chara.fbx"
    mesh = build_character()
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_bytes(fbx_file(mesh))
    triangles = sum(len(p) - 2 for p in mesh.polygons)
    print("%s: %d control points, %d polygons, %d triangles" % (output, len(mesh.points), len(mesh.polygons), triangles))


if __name__ == "__main__":
    main()
