"""A small builder of low-poly triangle meshes with flat normals, metre-based UVs and vertex
colours, written as Wavefront OBJ (`v x y z r g b`, `vt`, `vn`, `f v/vt/vn`). Faces are given
counter-clockwise as seen from outside."""

import math


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _norm(a):
    n = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return (0.0, 1.0, 0.0) if n < 1e-12 else (a[0] / n, a[1] / n, a[2] / n)


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Mesh:
    def __init__(self):
        self.polys = []  # (points, colour, normal or None, uvs or None)

    # ---- primitives ----

    def poly(self, pts, color, uvs=None, normal=None):
        """A flat convex polygon; UVs default to a planar projection in metres."""
        pts = [tuple(float(c) for c in p) for p in pts]
        n = normal or _norm(_cross(_sub(pts[1], pts[0]), _sub(pts[2], pts[0])))
        if uvs is None:
            # Project on the plane most facing the normal: the texture keeps its scale in metres.
            ax = max(range(3), key=lambda i: abs(n[i]))
            u_axis, v_axis = {0: (2, 1), 1: (0, 2), 2: (0, 1)}[ax]
            uvs = [(p[u_axis], p[v_axis]) for p in pts]
        self.polys.append((pts, tuple(color), n, uvs))

    def box(self, center, size, color, colors=None):
        """An axis-aligned box; `colors` may give one colour per face: +x -x +y -y +z -z."""
        cx, cy, cz = center
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        x0, x1, y0, y1, z0, z1 = cx - hx, cx + hx, cy - hy, cy + hy, cz - hz, cz + hz
        c = colors or [color] * 6
        self.poly([(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)], c[0])
        self.poly([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], c[1])
        self.poly([(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)], c[2])
        self.poly([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], c[3])
        self.poly([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], c[4])
        self.poly([(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)], c[5])

    def extrude_x(self, profile, x0, x1, color, side_color=None, skip=()):
        """A prism across x from a convex side profile [(z, y), ...] given counter-clockwise seen
        from +x; `skip` leaves out strip faces by the index of their first profile point."""
        n = len(profile)
        # Newell's x component: keep the right cap facing +x whichever way the profile runs.
        area = sum(profile[i][1] * profile[(i + 1) % n][0] - profile[(i + 1) % n][1] * profile[i][0]
                   for i in range(n))
        if area < 0:
            profile = list(reversed(profile))
            skip = tuple((n - 2 - i) % n for i in skip)
        right = [(x1, y, z) for z, y in profile]
        left = [(x0, y, z) for z, y in profile]
        self.poly(right, side_color or color)
        self.poly(list(reversed(left)), side_color or color)
        for i in range(n):
            if i in skip:
                continue
            j = (i + 1) % n
            self.poly([left[i], left[j], right[j], right[i]], color)

    def cylinder(self, center, radius, length, color, axis="x", segments=12, cap_color=None, caps=True):
        """A cylinder along an axis; caps in `cap_color`."""
        pts0, pts1 = [], []
        for s in range(segments):
            a = 2 * math.pi * s / segments
            u, v = math.cos(a) * radius, math.sin(a) * radius
            if axis == "x":
                p0 = (center[0] - length / 2, center[1] + v, center[2] + u)
                p1 = (center[0] + length / 2, center[1] + v, center[2] + u)
            elif axis == "y":
                p0 = (center[0] + u, center[1] - length / 2, center[2] + v)
                p1 = (center[0] + u, center[1] + length / 2, center[2] + v)
            else:
                p0 = (center[0] + u, center[1] + v, center[2] - length / 2)
                p1 = (center[0] + u, center[1] + v, center[2] + length / 2)
            pts0.append(p0)
            pts1.append(p1)
        centre = center
        for s in range(segments):
            t = (s + 1) % segments
            quad = [pts0[s], pts0[t], pts1[t], pts1[s]]
            mid = tuple((quad[0][k] + quad[1][k]) / 2 for k in range(3))
            out = _sub(mid, centre)
            ax = "xyz".index(axis)
            out = tuple(0 if k == ax else out[k] for k in range(3))
            nrm = _norm(_cross(_sub(quad[1], quad[0]), _sub(quad[2], quad[0])))
            if _dot(nrm, out) < 0:
                quad.reverse()
            circ = 2 * math.pi * radius
            u0, u1 = circ * s / segments, circ * (s + 1) / segments
            uv = [(u0, 0), (u1, 0), (u1, length), (u0, length)]
            if _dot(nrm, out) < 0:
                uv.reverse()
            self.poly(quad, color, uv, _norm(out))
        if caps:
            for ring, sign in ((pts0, -1), (pts1, 1)):
                pts = list(ring)
                ax = "xyz".index(axis)
                nrm = tuple(float(sign) if k == ax else 0.0 for k in range(3))
                test = _norm(_cross(_sub(pts[1], pts[0]), _sub(pts[2], pts[0])))
                if _dot(test, nrm) < 0:
                    pts.reverse()
                self.poly(pts, cap_color or color, normal=nrm)

    def cone_y(self, base_center, radius, height, color, segments=8):
        """A cone standing on y (tree crowns)."""
        top = (base_center[0], base_center[1] + height, base_center[2])
        ring = [(base_center[0] + math.cos(2 * math.pi * s / segments) * radius, base_center[1],
                 base_center[2] + math.sin(2 * math.pi * s / segments) * radius) for s in range(segments)]
        for s in range(segments):
            a, b = ring[s], ring[(s + 1) % segments]
            self.poly([b, a, top], color)
        self.poly(list(ring), color, normal=(0, -1, 0))

    def recolored(self, old, new):
        """A copy with one vertex colour swapped for another."""
        m = Mesh()
        m.polys = [(pts, tuple(new) if tuple(col) == tuple(old) else col, n, uvs) for pts, col, n, uvs in self.polys]
        return m

    def add(self, other, offset=(0, 0, 0), yaw_deg=0):
        """Another mesh turned about y and moved."""
        a = math.radians(yaw_deg)
        ca, sa = math.cos(a), math.sin(a)

        def tr(p):
            return (p[0] * ca + p[2] * sa + offset[0], p[1] + offset[1], -p[0] * sa + p[2] * ca + offset[2])

        def rot(n):
            return (n[0] * ca + n[2] * sa, n[1], -n[0] * sa + n[2] * ca)

        for pts, col, n, uvs in other.polys:
            self.polys.append(([tr(p) for p in pts], col, rot(n), uvs))
        return self

    # ---- output ----

    def obj_text(self, name, uv_scale=1.0):
        """The mesh as OBJ text; equal vertices, uvs and normals are shared."""
        vs, vts, vns = {}, {}, {}
        v_lines, vt_lines, vn_lines, f_lines = [], [], [], []

        def key(index, table, lines, text):
            if text not in table:
                table[text] = len(table) + 1
                lines.append(text)
            return table[text]

        for pts, col, n, uvs in self.polys:
            corners = []
            nk = key(None, vns, vn_lines, "vn %s %s %s" % tuple(_f(c) for c in n))
            for p, uv in zip(pts, uvs):
                vk = key(None, vs, v_lines, "v %s %s %s %s %s %s" % (tuple(_f(c) for c in p) +
                                                                     tuple(_f(c, 3) for c in col[:3])))
                tk = key(None, vts, vt_lines, "vt %s %s" % (_f(uv[0] * uv_scale), _f(uv[1] * uv_scale)))
                corners.append(f"{vk}/{tk}/{nk}")
            f_lines.append("f " + " ".join(corners))
        head = [f"# {name}: generated by tools/make_art.py, do not edit", f"o {name}"]
        return "\n".join(head + v_lines + vt_lines + vn_lines + f_lines) + "\n"

    def triangles(self):
        return sum(len(p[0]) - 2 for p in self.polys)


def _f(x, digits=4):
    s = f"{round(x, digits):.{digits}f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s
