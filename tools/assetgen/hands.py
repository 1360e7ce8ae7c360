"""The hand, the enlarged finger and the nail shapes, and the geometry that
places the nails. The layouts (layouts.py) take every nail position from
here, so the nails drawn on the hand, the tap areas and the finger page's
enlarged nail always line up."""

import json
import math
import os

from art import (capsule, ellipse, fill_each, fill_outlined, lighter, rgb, rounded_rect, set_color,
                 vgrad, y_up)

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')


def load_json(rel):
    with open(os.path.join(SOURCE, rel), encoding='utf-8') as f:
        return json.load(f)


GEO = load_json('config/hand_geometry.json')
NAIL_W, NAIL_H = GEO['nail_canvas']

# Shapes: (height of the nail in the 208 x 290 canvas, tip style).
SHAPES = [
    (232, 'round'), (232, 'square'), (262, 'oval'), (282, 'almond'),
    (288, 'stiletto'), (284, 'coffin'), (250, 'squoval'), (270, 'lipstick'),
]


def direction(angle):
    a = math.radians(angle)
    return math.sin(a), math.cos(a)


def rotate_cw(p, angle):
    a = math.radians(angle)
    return (p[0] * math.cos(a) + p[1] * math.sin(a), -p[0] * math.sin(a) + p[1] * math.cos(a))


def finger_nails():
    """Per nail of the hand page: base point (cuticle centre), angle, scale."""
    out = []
    for f in GEO['fingers']:
        s = f['width'] * GEO['nail_width_ratio'] / 190.0
        d = direction(f['angle'])
        back = SHAPES[0][0] * s + GEO['nail_tip_margin']
        base = (f['tip'][0] - d[0] * back, f['tip'][1] - d[1] * back)
        out.append({'base': base, 'angle': f['angle'], 'scale': s, 'finger': f})
    return out


def along(n, dist, side=0.0):
    """A point dist along nail n's finger from its base (negative: towards the palm)."""
    d = direction(n['angle'])
    nx, ny = d[1], -d[0]
    return (n['base'][0] + d[0] * dist + nx * side, n['base'][1] + d[1] * dist + ny * side)


# ---------------------------------------------------------------- nails

def nail_path(ctx, shape_index, w=190.0):
    """Nail outline with the cuticle centre at (0, 0), y up, the given width."""
    h, tip = SHAPES[shape_index]
    hw = w / 2.0
    base_hw = hw * 0.86
    ctx.new_sub_path()
    # cuticle: a gentle arc bulging towards the finger
    ctx.move_to(-base_hw, 18)
    ctx.curve_to(-base_hw * 0.6, -6, base_hw * 0.6, -6, base_hw, 18)
    if tip == 'round':
        ctx.curve_to(hw, h * 0.45, hw, h * 0.75, hw * 0.9, h * 0.86)
        ctx.curve_to(hw * 0.6, h * 1.02, -hw * 0.6, h * 1.02, -hw * 0.9, h * 0.86)
        ctx.curve_to(-hw, h * 0.75, -hw, h * 0.45, -base_hw, 18)
    elif tip == 'square':
        ctx.curve_to(hw, h * 0.45, hw, h * 0.8, hw, h * 0.94)
        ctx.curve_to(hw, h, hw * 0.9, h, hw * 0.8, h)
        ctx.line_to(-hw * 0.8, h)
        ctx.curve_to(-hw * 0.9, h, -hw, h, -hw, h * 0.94)
        ctx.curve_to(-hw, h * 0.8, -hw, h * 0.45, -base_hw, 18)
    elif tip == 'oval':
        ctx.curve_to(hw * 1.02, h * 0.4, hw, h * 0.7, hw * 0.75, h * 0.9)
        ctx.curve_to(hw * 0.4, h * 1.03, -hw * 0.4, h * 1.03, -hw * 0.75, h * 0.9)
        ctx.curve_to(-hw, h * 0.7, -hw * 1.02, h * 0.4, -base_hw, 18)
    elif tip == 'almond':
        ctx.curve_to(hw * 1.02, h * 0.4, hw * 0.85, h * 0.72, hw * 0.4, h * 0.93)
        ctx.curve_to(hw * 0.15, h * 1.01, -hw * 0.15, h * 1.01, -hw * 0.4, h * 0.93)
        ctx.curve_to(-hw * 0.85, h * 0.72, -hw * 1.02, h * 0.4, -base_hw, 18)
    elif tip == 'stiletto':
        ctx.curve_to(hw * 1.02, h * 0.35, hw * 0.7, h * 0.7, hw * 0.08, h * 0.99)
        ctx.curve_to(0, h * 1.005, 0, h * 1.005, -hw * 0.08, h * 0.99)
        ctx.curve_to(-hw * 0.7, h * 0.7, -hw * 1.02, h * 0.35, -base_hw, 18)
    elif tip == 'coffin':
        ctx.curve_to(hw * 1.02, h * 0.4, hw * 0.8, h * 0.75, hw * 0.5, h)
        ctx.line_to(-hw * 0.5, h)
        ctx.curve_to(-hw * 0.8, h * 0.75, -hw * 1.02, h * 0.4, -base_hw, 18)
    elif tip == 'squoval':
        ctx.curve_to(hw, h * 0.45, hw, h * 0.78, hw * 0.95, h * 0.9)
        ctx.curve_to(hw * 0.85, h * 1.0, -hw * 0.85, h * 1.0, -hw * 0.95, h * 0.9)
        ctx.curve_to(-hw, h * 0.78, -hw, h * 0.45, -base_hw, 18)
    else:  # lipstick: slanted tip
        ctx.curve_to(hw, h * 0.45, hw, h * 0.7, hw * 0.92, h * 0.78)
        ctx.curve_to(hw * 0.6, h * 0.9, -hw * 0.4, h * 1.02, -hw * 0.85, h * 0.98)
        ctx.curve_to(-hw, h * 0.8, -hw, h * 0.45, -base_hw, 18)
    ctx.close_path()


def nail_picture(ctx, shape_index, fill=None, outline='#e89aa8', gloss_on=True):
    """The natural nail in its 208 x 290 canvas (cuticle at the bottom centre)."""
    ctx.save()
    y_up(ctx, NAIL_H, -NAIL_W / 2.0, 0)
    h = SHAPES[shape_index][0]
    fill = fill if fill is not None else vgrad(0, h, '#ffd9df', '#fff1f3')
    fill_outlined(ctx, lambda: nail_path(ctx, shape_index, 184), fill, outline, 3.0)
    if gloss_on:
        ellipse(ctx, -38, h * 0.55, 14, h * 0.28, 0.12)
        set_color(ctx, (1, 1, 1, 0.55))
        ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------- hand

def hand_shapes(ctx, widen=0.0):
    """Paths of the palm, the arm and the five fingers, in design space (y up)."""
    palm = GEO['palm']
    wx, wy = palm['wrist']
    ww = palm['wrist_width'] + widen * 2
    fingers = GEO['fingers']
    # arm
    rounded_rect(ctx, wx - ww / 2, palm['arm_bottom'] - 60, ww, wy - palm['arm_bottom'] + 160, 20)
    # palm: a rounded blob through the knuckles
    ky = palm['knuckle_y']
    ctx.new_sub_path()
    ctx.move_to(wx - ww / 2, wy)
    ctx.curve_to(wx - ww / 2 - 40 - widen, wy + 120, 205 - widen, ky - 80, 220 - widen, ky + 10)
    ctx.curve_to(260, ky + 70 + widen, 470, ky + 90 + widen, 505 + widen, ky + 20)
    ctx.curve_to(540 + widen, ky - 40, wx + ww / 2 + 70 + widen, wy + 150, wx + ww / 2, wy)
    ctx.close_path()
    for i, f in enumerate(fingers):
        d = direction(f['angle'])
        tipc = (f['tip'][0] - d[0] * f['width'] / 2, f['tip'][1] - d[1] * f['width'] / 2)
        base = (f['tip'][0] - d[0] * f['length'], f['tip'][1] - d[1] * f['length'])
        capsule(ctx, base, tipc, f['width'] + widen * 2)


def draw_hand(ctx, skin, box):
    """The left hand (back view) into a picture covering box = (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    ctx.save()
    y_up(ctx, y1 - y0, x0, y0)
    base, shade, outline = rgb(skin['base']), rgb(skin['shade']), rgb(skin['outline'])
    ctx.new_path()
    hand_shapes(ctx, 5.0)
    set_color(ctx, outline)
    fill_each(ctx)
    ctx.new_path()
    hand_shapes(ctx, 0.0)
    g = vgrad(GEO['palm']['arm_bottom'], 950, shade, base)
    ctx.set_source(g)
    fill_each(ctx)
    # the fingers' own outlines above the knuckles keep them apart where they touch
    ctx.save()
    ctx.rectangle(x0, GEO['palm']['knuckle_y'] + 28, x1 - x0, y1 - y0)
    ctx.clip()
    for f in GEO['fingers'][1:]:
        d = direction(f['angle'])
        tipc = (f['tip'][0] - d[0] * f['width'] / 2, f['tip'][1] - d[1] * f['width'] / 2)
        root = (f['tip'][0] - d[0] * f['length'], f['tip'][1] - d[1] * f['length'])
        ctx.new_path()
        capsule(ctx, root, tipc, f['width'])
        ctx.set_line_width(3.5)
        set_color(ctx, with_alpha_tuple(outline, 0.8))
        ctx.stroke()
    ctx.restore()
    # knuckle creases and the pads under the nails
    nails = finger_nails()
    for i, n in enumerate(nails):
        f = n['finger']
        # two creases per finger, one on the short thumb
        for dist in ([-f['length'] * 0.35] if i == 0 else [-f['length'] * 0.35, -f['length'] * 0.62]):
            c = along(n, dist)
            ctx.save()
            ctx.translate(*c)
            ctx.rotate(-math.radians(n['angle']))
            ctx.new_path()
            ctx.move_to(-f['width'] * 0.22, 0)
            ctx.curve_to(-f['width'] * 0.1, -5, f['width'] * 0.1, -5, f['width'] * 0.22, 0)
            ctx.set_line_width(3.5)
            set_color(ctx, with_alpha_tuple(outline, 0.55))
            ctx.stroke()
            ctx.restore()
        # fingertip pad under the nail
        tip = along(n, SHAPES[0][0] * n['scale'] * 0.5)
        ellipse(ctx, tip[0], tip[1], f['width'] * 0.44, f['width'] * 0.7, -math.radians(n['angle']))
        set_color(ctx, with_alpha_tuple(lighter(base, 0.35), 0.55))
        ctx.fill()
    # knuckle bumps
    for n in nails[1:]:
        c = along(n, -n['finger']['length'] + 22)
        ellipse(ctx, c[0], c[1], 14, 8, -math.radians(n['angle']))
        set_color(ctx, with_alpha_tuple(shade, 0.8))
        ctx.fill()
    ctx.restore()


def with_alpha_tuple(c, a):
    return (c[0], c[1], c[2], a)


def draw_finger(ctx, skin, box):
    """The enlarged finger of the finger page into a picture covering box."""
    x0, y0, x1, y1 = box
    fp = GEO['finger_page']
    cx = fp['nail_base'][0]
    w = fp['finger_width']
    tip_y = fp['nail_base'][1] + SHAPES[0][0] + GEO['nail_tip_margin'] * 3.6
    ctx.save()
    y_up(ctx, y1 - y0, x0, y0)
    base, shade, outline = rgb(skin['base']), rgb(skin['shade']), rgb(skin['outline'])
    fill_outlined(ctx, lambda: capsule(ctx, (cx, -200), (cx, tip_y - w / 2), w),
                  vgrad(0, tip_y, shade, base), outline, 5)
    # creases
    for y in (150, 215):
        ctx.new_path()
        ctx.move_to(cx - w * 0.22, y)
        ctx.curve_to(cx - w * 0.1, y - 10, cx + w * 0.1, y - 10, cx + w * 0.22, y)
        ctx.set_line_width(7)
        set_color(ctx, with_alpha_tuple(outline, 0.5))
        ctx.stroke()
    ellipse(ctx, cx, fp['nail_base'][1] + 120, w * 0.44, 170, 0)
    set_color(ctx, with_alpha_tuple(lighter(base, 0.35), 0.5))
    ctx.fill()
    ctx.restore()


def draw_arms(ctx, skin, w, h):
    """Two forearms rising from the bottom, for the photo frame (w x h picture)."""
    ctx.save()
    y_up(ctx, h)
    base, shade, outline = rgb(skin['base']), rgb(skin['shade']), rgb(skin['outline'])
    for x, a in ((w * 0.3, -0.28), (w * 0.7, 0.28)):
        def build(x=x, a=a):
            ctx.save()
            ctx.translate(x, -40)
            ctx.rotate(a)
            rounded_rect(ctx, -62, 0, 124, h + 20, 55)
            ctx.restore()
        fill_outlined(ctx, build, vgrad(0, h, shade, base), outline, 4)
    ctx.restore()
