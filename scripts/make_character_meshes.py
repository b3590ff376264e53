#!/usr/bin/env python3
"""Writes the stand-in character assets under Content/Characters/ (text .vasset files).

The figures are blocky on purpose: every bone carries boxes bound rigidly to it.
Bones are listed with their mesh-space bind positions and identity rest rotations;
the files store each bone relative to its parent, as the format asks.

    python3 scripts/make_character_meshes.py
"""

import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "Content", "Characters")


class Mesh:
    def __init__(self):
        self.bones = []  # (name, parent, (x, y, z))
        self.positions = {}
        self.vertices = []  # (pos, normal, bone)
        self.triangles = []  # (a, b, c, element)

    def bone(self, name, parent, pos):
        assert name not in self.positions, name
        assert parent is None or parent in self.positions, parent
        self.bones.append((name, parent, pos))
        self.positions[name] = pos

    def box(self, bone, lo, hi, element):
        """An axis-aligned box in mesh space, each face wound outwards."""
        assert bone in self.positions, bone
        lo, hi = [min(a, b) for a, b in zip(lo, hi)], [max(a, b) for a, b in zip(lo, hi)]
        centre = [(a + b) / 2 for a, b in zip(lo, hi)]
        half = [(b - a) / 2 for a, b in zip(lo, hi)]
        axes = [(1, 0, 0), (0, 1, 0), (0, 0, 1)]
        # Face normal, then U and V with U x V along the normal.
        faces = [(0, 1, 2), (1, 2, 0), (2, 0, 1)]
        for n, u, v in faces:
            for sign in (1, -1):
                normal = [sign * c for c in axes[n]]
                uu, vv = (u, v) if sign > 0 else (v, u)
                first = len(self.vertices)
                for cu, cv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = list(centre)
                    p[n] += sign * half[n]
                    p[uu] += cu * half[uu]
                    p[vv] += cv * half[vv]
                    self.vertices.append((tuple(p), tuple(normal), bone))
                self.triangles.append((first, first + 1, first + 2, element))
                self.triangles.append((first, first + 2, first + 3, element))

    def rod(self, bone, start, end, half, element, flat=None):
        """A box from start to end, half thick across it; flat gives a second, thinner half."""
        d = [b - a for a, b in zip(start, end)]
        length = math.sqrt(sum(c * c for c in d))
        d = [c / length for c in d]
        up = (0.0, 0.0, 1.0) if abs(d[2]) < 0.9 else (1.0, 0.0, 0.0)
        u = cross(up, d)
        u = [c / math.sqrt(sum(x * x for x in u)) for c in u]
        v = cross(d, u)
        hu = half
        hv = half if flat is None else flat
        centre = [(a + b) / 2 for a, b in zip(start, end)]
        axes = [(d, length / 2), (u, hu), (v, hv)]
        for n in range(3):
            a, b = (n + 1) % 3, (n + 2) % 3
            for sign in (1, -1):
                normal = [sign * c for c in axes[n][0]]
                ua, va = (a, b) if sign > 0 else (b, a)
                first = len(self.vertices)
                for cu, cv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [centre[i] + normal[i] * axes[n][1] + axes[ua][0][i] * cu * axes[ua][1] +
                         axes[va][0][i] * cv * axes[va][1] for i in range(3)]
                    self.vertices.append((tuple(p), tuple(normal), bone))
                self.triangles.append((first, first + 1, first + 2, element))
                self.triangles.append((first, first + 2, first + 3, element))

    def write(self, path, header, materials):
        lines = ["# " + line if line else "#" for line in header]
        lines.append("Class SkeletalMesh")
        for slot, asset in materials:
            lines.append(f"Material {slot} {asset}")
        lines.append("# Bones: name, parent, location relative to the parent, rotation (rest rotations are identity)")
        for name, parent, pos in self.bones:
            if parent is None:
                rel = pos
            else:
                p = self.positions[parent]
                rel = tuple(a - b for a, b in zip(pos, p))
            lines.append(f"Bone {name} {parent or '-'} {fmt(rel)} 0 0 0")
        lines.append("# Render geometry: boxes, each vertex bound to one bone")
        for pos, normal, bone in self.vertices:
            lines.append(f"Vertex {fmt(pos)} {fmt(normal)} {bone} 1")
        for a, b, c, element in self.triangles:
            lines.append(f"Triangle {a} {b} {c} {element}")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")


def fmt(values):
    return " ".join(num(v) for v in values)


def num(v):
    v = round(v, 4)
    if v == int(v):
        return str(int(v))
    return f"{v:g}"


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def mirror(pos):
    return (-pos[0], pos[1], pos[2])


def segment_box(mesh, bone, start, end, half_y, half_other, element):
    """A box along the bone from start to end (one axis differs), thickened around it."""
    lo, hi = [], []
    for axis, (a, b) in enumerate(zip(start, end)):
        if abs(a - b) > 1e-9:
            lo.append(min(a, b))
            hi.append(max(a, b))
        else:
            h = half_y if axis == 1 else half_other
            lo.append(a - h)
            hi.append(a + h)
    mesh.box(bone, lo, hi, element)


def make_sleeper():
    # Mesh frame: +X is the man's left, +Y his front (up when he lies on his back),
    # +Z towards his head. The sleeper lays it with +Y up and +Z towards the headboard.
    m = Mesh()
    skin, cloth = 0, 1
    m.bone("root", None, (0, 0, 0))
    m.bone("pelvis", "root", (0, 2, 52))
    m.bone("spine_01", "pelvis", (0, 2, 66))
    m.bone("spine_02", "spine_01", (0, 3, 82))
    m.bone("spine_03", "spine_02", (0, 3, 100))
    m.bone("neck_01", "spine_03", (0, 4, 126))
    m.bone("head", "neck_01", (0, 5, 143))

    # Arms straight out to the sides; the game's rest pose swings them down along the bed.
    arm = [
        ("clavicle", "spine_03", (3, 4, 124)),
        ("upperarm", "clavicle", (22, 3, 128)),
        ("lowerarm", "upperarm", (62, 3, 128)),
        ("hand", "lowerarm", (100, 3, 128)),
    ]
    fingers = {
        "index": [(109, 3, 131), (113.5, 3, 131), (116.5, 3, 131)],
        "middle": [(109.5, 3, 129), (114.5, 3, 129), (118, 3, 129)],
        "ring": [(109, 3, 127), (113.5, 3, 127), (116.5, 3, 127)],
        "pinky": [(108, 3, 125), (111.5, 3, 125), (114, 3, 125)],
        "thumb": [(103, 2, 131.5), (106, 1.5, 134), (109, 1.5, 135.5)],
    }
    leg = [
        ("thigh", "pelvis", (10, 1, 50)),
        ("calf", "thigh", (10, 1, 10)),
        ("foot", "calf", (10, 0, -28)),
        ("ball", "foot", (10, 11, -32)),
    ]
    for side in ("l", "r"):
        place = (lambda p: p) if side == "l" else mirror
        for name, parent, pos in arm:
            parent_name = parent if parent.startswith("spine") else f"{parent}_{side}"
            m.bone(f"{name}_{side}", parent_name, place(pos))
        for finger, joints in fingers.items():
            parent = f"hand_{side}"
            for index, pos in enumerate(joints, start=1):
                name = f"{finger}_0{index}_{side}"
                m.bone(name, parent, place(pos))
                parent = name
        for name, parent, pos in leg:
            parent_name = parent if parent == "pelvis" else f"{parent}_{side}"
            m.bone(f"{name}_{side}", parent_name, place(pos))

    # Torso and head.
    m.box("pelvis", (-17, -8, 44), (17, 10, 66), cloth)
    m.box("spine_01", (-16, -8, 66), (16, 11, 82), cloth)
    m.box("spine_02", (-17, -8, 82), (17, 12, 100), cloth)
    m.box("spine_03", (-20, -8, 100), (20, 12, 125), cloth)
    m.box("neck_01", (-5, -3, 124), (5, 8, 143), skin)
    m.box("head", (-9, -6, 141), (9, 15, 166), skin)
    m.box("head", (-1.5, 15, 151), (1.5, 18, 156), skin)

    for side in ("l", "r"):
        place = (lambda p: p) if side == "l" else mirror
        P = lambda name: m.positions[f"{name}_{side}"]
        segment_box(m, f"upperarm_{side}", P("upperarm"), P("lowerarm"), 5, 5, cloth)
        segment_box(m, f"lowerarm_{side}", P("lowerarm"), P("hand"), 4, 4, skin)
        lo, hi = place((100, 0.5, 124)), place((109, 5.5, 132.5))
        m.box(f"hand_{side}", lo, hi, skin)
        for finger in fingers:
            for index in (1, 2, 3):
                name = f"{finger}_0{index}_{side}"
                start = m.positions[name]
                if index < 3:
                    end = m.positions[f"{finger}_0{index + 1}_{side}"]
                else:
                    before = m.positions[f"{finger}_02_{side}"]
                    end = tuple(s + (s - b) * 0.8 for s, b in zip(start, before))
                lo = tuple(min(a, b) - 0.9 for a, b in zip(start, end))
                hi = tuple(max(a, b) + 0.9 for a, b in zip(start, end))
                m.box(name, lo, hi, skin)
        segment_box(m, f"thigh_{side}", P("thigh"), P("calf"), 7, 7, cloth)
        segment_box(m, f"calf_{side}", P("calf"), P("foot"), 6, 6, cloth)
        m.box(f"foot_{side}", place((5, -2, -33)), place((15, 11, -24)), skin)
        m.box(f"ball_{side}", place((5, 11, -34)), place((15, 14, -28)), skin)

    m.write(
        os.path.join(CONTENT, "Human", "SK_Sleeper.vasset"),
        [
            "The sleeping man, a blocky stand-in. Written by scripts/make_character_meshes.py.",
            "Mesh frame: +X his left, +Y his front, +Z towards his head; arms straight out.",
        ],
        [
            ("Skin", "/Game/Characters/Human/M_SleeperSkin.M_SleeperSkin"),
            ("Pajamas", "/Game/Characters/Human/M_SleeperPajamas.M_SleeperPajamas"),
        ],
    )


def side_y(pos, side):
    return (pos[0], -pos[1] if side == "r" else pos[1], pos[2])


def make_mosquito():
    # Mesh frame: +X forward, +Y right, +Z up; the feet stand 3 uu below the thorax.
    m = Mesh()
    body, wing = 0, 1
    m.bone("root", None, (0, 0, 0))
    m.bone("thorax", "root", (0, 0, 0))
    m.bone("abdomen", "thorax", (-1.2, 0, 0.2))
    m.bone("head", "thorax", (1.5, 0, 0.4))
    m.bone("proboscis", "head", (2.4, 0, 0.2))
    m.bone("proboscis_tip", "proboscis", (5.4, 0, -0.6))
    for side in ("l", "r"):
        # Left is -Y.
        sy = -1 if side == "l" else 1
        m.bone(f"wing_{side}", "thorax", (0.2, 0.5 * sy, 0.9))
        for leg, hip, knee, foot in (
            ("front", (0.8, 0.5, -0.4), (2.4, 2.4, 0.9), (3.6, 3.4, -3.0)),
            ("mid", (0.0, 0.6, -0.5), (0.0, 3.0, 0.9), (0.0, 4.6, -3.0)),
            ("back", (-0.8, 0.5, -0.4), (-2.6, 2.6, 0.9), (-4.2, 3.8, -3.0)),
        ):
            m.bone(f"leg_{leg}_01_{side}", "thorax", (hip[0], hip[1] * sy, hip[2]))
            m.bone(f"leg_{leg}_02_{side}", f"leg_{leg}_01_{side}", (knee[0], knee[1] * sy, knee[2]))
            m.bone(f"leg_{leg}_03_{side}", f"leg_{leg}_02_{side}", (foot[0], foot[1] * sy, foot[2]))

    P = m.positions
    m.rod("thorax", (-1.2, 0, 0.2), (1.5, 0, 0.4), 0.9, body)
    m.rod("abdomen", (-1.2, 0, 0.2), (-6.0, 0, -0.3), 0.6, body)
    m.rod("head", (1.5, 0, 0.4), (2.5, 0, 0.2), 0.55, body)
    m.rod("proboscis", P["proboscis"], P["proboscis_tip"], 0.08, body)
    for side in ("l", "r"):
        sy = -1 if side == "l" else 1
        root = P[f"wing_{side}"]
        m.rod(f"wing_{side}", root, (root[0] - 1.0, root[1] + 4.5 * sy, root[2] + 0.1), 0.6, wing, flat=0.03)
        for leg in ("front", "mid", "back"):
            hip, knee, foot = (P[f"leg_{leg}_0{i}_{side}"] for i in (1, 2, 3))
            m.rod(f"leg_{leg}_01_{side}", hip, knee, 0.07, body)
            m.rod(f"leg_{leg}_02_{side}", knee, foot, 0.06, body)

    m.write(
        os.path.join(CONTENT, "Mosquito", "SK_Mosquito.vasset"),
        [
            "The player's mosquito, a blocky stand-in. Written by scripts/make_character_meshes.py.",
            "Mesh frame: +X forward, +Y right, +Z up; wings spread, legs standing.",
        ],
        [
            ("Body", "/Game/Characters/Mosquito/M_MosquitoBody.M_MosquitoBody"),
            ("Wings", "/Game/Characters/Mosquito/M_MosquitoWings.M_MosquitoWings"),
        ],
    )


def write_animation(path, header, length, rate, tracks):
    """tracks: bone -> {"Rot": [...], "Scale": [...]}, each list one key or one per frame."""
    frames = round(length * rate) + 1
    lines = ["# " + line for line in header]
    lines += ["Class AnimSequence", f"Length {num(length)}", f"FrameRate {num(rate)}"]
    for bone, keys in tracks.items():
        lines.append(f"Track {bone}")
        for kind in ("Pos", "Rot", "Scale"):
            values = keys.get(kind, [])
            assert len(values) in (0, 1, frames), (bone, kind, len(values), frames)
            lines += [f"{kind} {fmt(v)}" for v in values]
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def make_mosquito_animations():
    folder = os.path.join(CONTENT, "Mosquito")
    # Wing beat: three beats a loop, the last key equal to the first.
    length, rate = 0.24, 50.0
    frames = round(length * rate) + 1
    beat = [50.0 * math.cos(2.0 * math.pi * 3.0 * k / (frames - 1)) for k in range(frames)]
    bob = [1.0 + 0.04 * math.sin(2.0 * math.pi * k / (frames - 1)) for k in range(frames)]
    write_animation(
        os.path.join(folder, "A_Mosquito_Fly.vasset"),
        ["The wing-beat loop of the flying mosquito; legs hang down."],
        length,
        rate,
        {
            "wing_l": {"Rot": [(0, 0, -b) for b in beat]},
            "wing_r": {"Rot": [(0, 0, b) for b in beat]},
            "abdomen": {"Rot": [(-6, 0, 0)], "Scale": [(s, 1, 1) for s in bob]},
            **{f"leg_{leg}_01_{side}": {"Rot": [(-20 if leg == "back" else 15, 0, 25 * (1 if side == "l" else -1))]}
               for leg in ("front", "mid", "back") for side in ("l", "r")},
        },
    )
    # Sucking: key 0 is the landed pose (wings folded back, proboscis down, head low),
    # then the abdomen swells and the proboscis pumps.
    length, rate = 1.2, 10.0
    frames = round(length * rate) + 1
    phase = [(1.0 - math.cos(2.0 * math.pi * k / (frames - 1))) / 2.0 for k in range(frames)]
    write_animation(
        os.path.join(folder, "A_Mosquito_Suck.vasset"),
        ["The sucking loop; its first frame is the landed pose."],
        length,
        rate,
        {
            "thorax": {"Rot": [(-8, 0, 0)]},
            "wing_l": {"Rot": [(0, -70, 4)]},
            "wing_r": {"Rot": [(0, 70, -4)]},
            "proboscis": {"Rot": [(-35 - 4 * p, 0, 0) for p in phase]},
            "abdomen": {"Rot": [(4, 0, 0)], "Scale": [(1 + 0.1 * p, 1 + 0.35 * p, 1 + 0.35 * p) for p in phase]},
        },
    )


def write_material(path, comment, color):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"# {comment}\nClass Material\nShadingModel DefaultLit\nBaseColor {fmt(color)}\n")


if __name__ == "__main__":
    make_sleeper()
    write_material(os.path.join(CONTENT, "Human", "M_SleeperSkin.vasset"), "The sleeper's skin.",
                   (0.62, 0.40, 0.30))
    write_material(os.path.join(CONTENT, "Human", "M_SleeperPajamas.vasset"), "The sleeper's pajamas.",
                   (0.28, 0.36, 0.40))
    make_mosquito()
    make_mosquito_animations()
    write_material(os.path.join(CONTENT, "Mosquito", "M_MosquitoBody.vasset"), "The mosquito's body and legs.",
                   (0.09, 0.08, 0.07))
    write_material(os.path.join(CONTENT, "Mosquito", "M_MosquitoWings.vasset"), "The mosquito's wings.",
                   (0.55, 0.58, 0.62))
