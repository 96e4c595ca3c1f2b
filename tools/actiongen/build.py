"""Building blocks of the model files: frames, clips, skill configurations, body grids.

Every helper answers plain dicts/lists in the field order the model files use, so that
json.dumps of the result is the file. Lengths are pixels in the model frame (foot point
origin, x ahead, y up), times seconds.
"""

HIT_SPARK_RATE = 19


def r1(v):
    """Rounds to 0.05 px and keeps integers integral, so files stay short and stable."""
    v = round(v * 20) / 20
    if abs(v - round(v)) < 1e-9:
        return int(round(v))
    return round(v, 2)


def pt(x, y):
    return {"x": x, "y": y}


def frame(name, x, y, rotation=0, audio=None, audio_once=False, key=None):
    f = {"name": name, "x": x, "y": y}
    if rotation is not None:
        f["rotation"] = rotation
    else:
        # A rotation the source wrote as a bare NaN: kept as null, which reads as absent.
        f["rotation"] = None
    if audio is not None:
        f["audio"] = audio
        f["audioOnce"] = audio_once
    if key is not None:
        f.update(key)
    return f


def clip(symbol, rate, frames, config=None, last_shot=None):
    c = {"symbol": symbol, "frameRate": rate, "frames": frames}
    if last_shot is not None:
        c["lastShot"] = last_shot
    if config is not None:
        c["config"] = config
    return c


def hit_spark():
    return clip(109, HIT_SPARK_RATE, [frame("hit_efftect_%04d" % i, 0, 0) for i in range(3)])


def quad_bounds(q):
    xs = q[0::2]
    ys = q[1::2]
    return [min(xs), min(ys), max(xs), max(ys)]


def key_data(index, first, last, quad, bounds=None):
    return {
        "keyFrameIndex": index,
        "firstFrame": first,
        "lastFrame": last,
        "attackPoints": list(quad),
        "attackBounds": list(bounds if bounds is not None else quad_bounds(quad)),
    }


def reach_quad(reach, top, back=-40, bottom=-5, shift=0):
    """A counter-clockwise quadrilateral (upper left, lower left, lower right, upper right)
    from `back` behind the foot point to `reach` ahead."""
    return [back + shift + 6, top, back + shift, bottom, reach + shift, bottom - 4,
            reach + shift - 8, top - 12]


def sequence(prefix, word, indexes, x, y, sep="_"):
    return [frame("%s%s%s%04d" % (prefix, word, sep, i), x, y) for i in indexes]


# ---- skill configuration entries -------------------------------------------------------

def att_stand(t=0):
    return {"timestamp": t, "displacementXZ": 1, "offsetXZ": 0, "offsetXZPercent": 0.67,
            "rotation": 0, "displacementY": 1, "offsetY": 0, "offsetYPercent": 0.67}


def att_keep(t=0):
    return {"timestamp": t, "displacementXZ": 0, "rotation": 0, "displacementY": 0}


def att_vel(vel, t=0, y="offset", vel_y=None):
    e = {"timestamp": t, "displacementXZ": 2, "velXZ": vel, "rotation": 0}
    if y == "offset":
        e.update({"displacementY": 1, "offsetY": 0, "offsetYPercent": 0.67})
    elif y == "vel":
        e.update({"displacementY": 2, "velY": vel_y})
    else:
        e["displacementY"] = 0
    return e


def att_dis0(t=0):
    return {"timestamp": t, "displacementXZ": 3, "disXZ": 0, "disXZDelay": 0, "disXZDuration": 0,
            "rotation": 0, "displacementY": 3, "disY": 0, "disYDelay": 0, "disYDuration": 0}


def victim(index, xz, y):
    """xz and y: ("keep",), ("offset", v), ("vel", v), ("dis", d, dur), ("follow",)."""
    e = {"timestamp": index, "lock": False}
    kinds = {"keep": 0, "offset": 1, "vel": 2, "dis": 3, "follow": 4}
    e["displacementXZ"] = kinds[xz[0]]
    if xz[0] == "offset":
        e["offsetXZ"] = xz[1]
    elif xz[0] == "vel":
        e["velXZ"] = xz[1]
    elif xz[0] == "dis":
        e["disXZ"] = xz[1]
        e["disXZDuration"] = xz[2]
    e["displacementY"] = kinds[y[0]]
    if y[0] == "offset":
        e["offsetY"] = y[1]
    elif y[0] == "vel":
        e["velY"] = y[1]
    elif y[0] == "dis":
        e["disY"] = y[1]
        e["disYDuration"] = y[2]
    return e


def repeat(t=0, x=0, rotation=0):
    return {"timestamp": t, "rotation": rotation, "scale": 1, "face": 1, "x": x, "relativeX": True,
            "y": 0, "relativeY": True, "z": 0, "relativeZ": True}


def config(range_x, range_z, attackers, victims, *, type_=1, binding=True, control=0,
           control_factor=None, target=False, interrupt=True, victim_agravic=False,
           last_shot=None, hit_fly=None, damp=None, end=0, end_count=None, end_time=None,
           repeats=None, subskills=None):
    """last_shot: (velXZ, velY) or None; damp: (animationDamp, duration) or None."""
    c = {"type": type_, "icon": "", "binding": binding, "adjust": False, "control": control}
    if control_factor is not None:
        c["controlFactorX"] = control_factor
    c.update({"zScale": 0.8, "target": target, "direction": 0, "interrupt": interrupt,
              "protected": False, "rangeX": range_x, "rangeZ": range_z, "usage": 0,
              "lockOrientation": True, "attackerAgravic": False, "attackers": attackers,
              "victimAgravic": victim_agravic, "victims": victims})
    if last_shot is not None:
        c["lastShot"] = True
        c["lastShotVelXZ"] = last_shot[0]
        c["lastShotVelY"] = last_shot[1]
        c["hitFly"] = bool(hit_fly)
    if damp is not None:
        c.update({"damp": True, "animationDamp": damp[0], "animationDampDuration": damp[1],
                  "velDamp": 0, "velDampDuration": 0})
    c["endCondition"] = end
    if end_count is not None:
        c["endCount"] = end_count
    if end_time is not None:
        c["endTime"] = end_time
    c["repeats"] = repeats if repeats is not None else [repeat()]
    c["subskills"] = subskills if subskills is not None else []
    return c


def attack_clip(symbol, rate, names, offset, key_positions, quads, cfg, sounds=None,
                with_last_shot=True):
    """names: sprite names per frame; key_positions: 1-based frame numbers of the key
    frames; quads: one quad per key frame (or one for all); sounds: {frame: (path, once)}."""
    sounds = sounds or {}
    frames = []
    keys = []
    for i, name in enumerate(names, start=1):
        ox, oy = offset(i) if callable(offset) else offset
        kd = None
        if i in key_positions:
            k = key_positions.index(i) + 1
            q = quads[k - 1] if len(quads) > 1 else quads[0]
            if isinstance(q, tuple):
                kd = key_data(k, k == 1, k == len(key_positions), q[0], q[1])
            else:
                kd = key_data(k, k == 1, k == len(key_positions), q)
            keys.append(kd)
        s = sounds.get(i)
        frames.append(frame(name, ox, oy, 0, s[0] if s else None, s[1] if s else False, kd))
    last = None
    if with_last_shot and keys:
        last = dict(keys[-1])
    return clip(symbol, rate, frames, cfg, last)


# ---- body points ------------------------------------------------------------------------

def hero_grid(cols, rows):
    """Four columns, rows from the feet: column 1 even rows and top, column 4 bottom, odd
    rows and top, column 2 odd rows, column 3 even rows; listed 1, 4, 2, 3 bottom up."""
    top = len(rows) - 1
    c1 = sorted(set([i for i in range(len(rows)) if i % 2 == 0] + [top]))
    c4 = sorted(set([0] + [i for i in range(len(rows)) if i % 2 == 1] + [top]))
    c2 = [i for i in range(len(rows)) if i % 2 == 1]
    c3 = [i for i in range(len(rows)) if i % 2 == 0]
    pts = []
    for col, idx in ((cols[0], c1), (cols[3], c4), (cols[1], c2), (cols[2], c3)):
        for i in idx:
            pts += [col, rows[i]]
    return pts


def staggered_grid(count, x0, x1, y0, y1):
    """A staggered grid of `count` points spanning the box exactly: the outer columns hold
    the corners, inner columns alternate between even and odd rows."""
    for ncols in range(4, 9):
        for nrows in range(3, 8):
            cols = [x0 + (x1 - x0) * i / (ncols - 1) for i in range(ncols)]
            rows = [y0 + (y1 - y0) * j / (nrows - 1) for j in range(nrows)]
            if ncols == 4:
                pts = hero_grid([r1(c) for c in cols], [r1(r) for r in rows])
            else:
                pts = []
                for ci, cx in enumerate(cols):
                    if ci in (0, ncols - 1):
                        idx = sorted(set([j for j in range(nrows) if j % 2 == ci % 2] + [0, nrows - 1]))
                    else:
                        idx = [j for j in range(nrows) if j % 2 == ci % 2]
                    for j in idx:
                        pts += [r1(cx), r1(rows[j])]
            if len(pts) == 2 * count:
                return pts
    # Fallback: trim the densest grid to the count, keeping the corners.
    raise ValueError("no staggered grid of %d points" % count)
