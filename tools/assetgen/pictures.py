"""Every picture of the pack: a registry from relative path to (size, drawing
function, arguments), built from the palettes and the category configuration.
The registry is rebuilt identically in every worker process; `render(path)`
draws one picture and returns its PNG bytes."""

import io
import math
import random

import art
import glyphs
import hands
import mascot
import motifs
from art import (circle, darker, ellipse, fill_outlined, gloss, lighter, mix, polygon, rgb,
                 rounded_rect, set_color, sparkle, star, text, vgrad, rgrad, with_alpha)

PALETTES = hands.load_json('palettes.json')
CATEGORIES = hands.load_json('config/categories.json')
THEMES = CATEGORIES['scene_themes']
ALL_THEMES = THEMES + ['common']
UI = {t: [rgb(c) for c in PALETTES['themes'][t]['ui']] for t in ALL_THEMES}
POLISH = {t: PALETTES['themes'][t]['polish'] for t in ALL_THEMES}
DOTS = PALETTES['dots']
SKINS = PALETTES['skins']

JOBS = {}


def add(path, w, h, fn, **kw):
    JOBS[path] = (int(w), int(h), fn, kw)


def size_of(path):
    job = JOBS.get(path)
    return (job[0], job[1]) if job else None


def render(path):
    w, h, fn, kw = JOBS[path]
    s, ctx = art.surface(w, h)
    fn(ctx, w, h, **kw)
    s.flush()
    buf = io.BytesIO()
    s.write_to_png(buf)
    return buf.getvalue()


def seed_of(*parts):
    """A stable seed from text (the built-in hash is salted per process)."""
    v = 0
    for ch in '/'.join(str(p) for p in parts):
        v = (v * 131 + ord(ch)) % 2147483647
    return v


# ================================================================ basic pieces

def p_empty(ctx, w, h):
    pass


def p_dot(ctx, w, h, color, ring=None):
    fill_outlined(ctx, lambda: circle(ctx, w / 2, h / 2, w / 2 - 2), rgb(color), ring, 1.2)


def p_frame_corner(ctx, w, h):
    ctx.set_line_width(6)
    set_color(ctx, '#ffffff')
    ctx.move_to(4, h - 2)
    ctx.line_to(4, 4)
    ctx.line_to(w - 2, 4)
    ctx.stroke()
    ctx.set_line_width(3)
    set_color(ctx, '#ff6fa8')
    ctx.move_to(4, h - 2)
    ctx.line_to(4, 4)
    ctx.line_to(w - 2, 4)
    ctx.stroke()


def round_button(ctx, w, h, color, glyph=None, ring='#ffffff', pressed=False, glyph_color='#ffffff'):
    """The pack's round button: coloured disc, white ring, soft shadow, gloss."""
    cx, cy, r = w / 2, h / 2 - 2, min(w, h) / 2 - 5
    base = rgb(color) if isinstance(color, str) else color
    if pressed:
        base = darker(base, 0.18)
    circle(ctx, cx, cy + 4, r)
    set_color(ctx, (0, 0, 0, 0.18))
    ctx.fill()
    fill_outlined(ctx, lambda: circle(ctx, cx, cy, r - 2), vgrad(cy - r, cy + r, lighter(base, 0.25), base),
                  rgb(ring) if isinstance(ring, str) else ring, 3)
    ellipse(ctx, cx, cy - r * 0.5, r * 0.62, r * 0.26)
    set_color(ctx, (1, 1, 1, 0.28))
    ctx.fill()
    if glyph:
        glyphs.draw(ctx, glyph, cx, cy + 1, r * 0.58, glyph_color)


def p_round_button(ctx, w, h, **kw):
    round_button(ctx, w, h, **kw)


def p_pill_button(ctx, w, h, color, label, size=34, pressed=False, glyph=None):
    base = rgb(color) if isinstance(color, str) else color
    if pressed:
        base = darker(base, 0.18)
    rounded_rect(ctx, 6, 8, w - 12, h - 12, (h - 12) / 2)
    set_color(ctx, (0, 0, 0, 0.18))
    ctx.fill()
    fill_outlined(ctx, lambda: rounded_rect(ctx, 6, 4, w - 12, h - 14, (h - 14) / 2),
                  vgrad(4, h - 10, lighter(base, 0.25), base), '#ffffff', 3)
    rounded_rect(ctx, 20, 10, w - 40, (h - 14) * 0.35, (h - 14) * 0.17)
    set_color(ctx, (1, 1, 1, 0.25))
    ctx.fill()
    tx = w / 2
    if glyph:
        glyphs.draw(ctx, glyph, 18 + (h - 14) / 2, h / 2 - 4, (h - 14) * 0.32)
        tx = w / 2 + (h - 14) * 0.3
    text(ctx, label, tx, h / 2 - 4, size, '#ffffff', outline=darker(base, 0.3), lw=2.5)


def panel(ctx, w, h, ui, title=None, title_size=40, radius=40):
    main, light, deep, accent, paper = ui
    rounded_rect(ctx, 8, 14, w - 16, h - 20, radius)
    set_color(ctx, (0, 0, 0, 0.16))
    ctx.fill()
    fill_outlined(ctx, lambda: rounded_rect(ctx, 8, 8, w - 16, h - 22, radius), vgrad(0, h, paper, light), main, 5)
    ctx.save()
    rounded_rect(ctx, 20, 20, w - 40, h - 46, radius - 12)
    ctx.clip()
    art.confetti(ctx, w, h, [with_alpha(main, 1), with_alpha(accent, 1), (1, 1, 1, 1)], 26, seed_of('panel', w, h), (6, 14), 0.22)
    ctx.restore()
    if title:
        rounded_rect(ctx, w * 0.16, 0, w * 0.68, 70, 35)
        set_color(ctx, deep)
        ctx.fill()
        text(ctx, title, w / 2, 35, title_size * 0.8, '#ffffff')


def p_panel(ctx, w, h, theme, title=None, title_size=40, lines=()):
    panel(ctx, w, h, UI[theme], title, title_size)
    for i, line in enumerate(lines):
        text(ctx, line, w / 2, 112 + i * 40, 30, UI[theme][2])


# ================================================================ hands and nails

def p_hand(ctx, w, h, skin):
    hands.draw_hand(ctx, SKINS[skin], hands.GEO['hand_box'])


def p_finger(ctx, w, h, skin):
    hands.draw_finger(ctx, SKINS[skin], hands.GEO['finger_page']['box'])


def p_arms(ctx, w, h, skin):
    hands.draw_arms(ctx, SKINS[skin], w, h)


def p_nail(ctx, w, h, shape):
    hands.nail_picture(ctx, shape)


def p_shape_icon(ctx, w, h, shape, theme):
    ctx.save()
    ctx.translate(w / 2, h - 6)
    k = (h - 12) / 290.0
    ctx.scale(k, k)
    ctx.translate(-hands.NAIL_W / 2, -hands.NAIL_H)
    hands.nail_picture(ctx, shape, fill=vgrad(0, 290, lighter(UI[theme][0], 0.55), UI[theme][0]),
                       outline=darker(UI[theme][0], 0.25))
    ctx.restore()


def nail_clip(ctx, shape, w, h):
    """Clip to a nail shape filling a w x h picture (cuticle at the bottom)."""
    ctx.save()
    art.y_up(ctx, h, -w / 2.0, 0)
    k = w / 208.0
    ctx.scale(k, k)
    hands.nail_path(ctx, shape, 184)
    ctx.restore()
    ctx.clip()


# ---------------------------------------------------------------- nail patterns

def pattern(ctx, w, h, kind, c1, c2, c3, seed):
    """Fill the whole picture with a nail-art pattern."""
    c1, c2, c3 = (rgb(c) if isinstance(c, str) else c for c in (c1, c2, c3))
    set_color(ctx, c1)
    ctx.paint()
    rnd = random.Random(seed)
    u = w / 10.0
    if kind == 'dots':
        for j in range(14):
            for i in range(8):
                circle(ctx, (i + 0.5 * (j % 2)) * u * 1.6, j * u * 1.4, u * 0.42)
        set_color(ctx, c2)
        ctx.fill()
    elif kind == 'stripes':
        ctx.set_line_width(u * 1.1)
        set_color(ctx, c2)
        for i in range(-12, 16):
            ctx.move_to(i * u * 2.2, 0)
            ctx.line_to(i * u * 2.2 + h * 0.6, h)
        ctx.stroke()
    elif kind == 'checks':
        set_color(ctx, with_alpha(c2, 0.6))
        for i in range(0, 12, 2):
            ctx.rectangle(i * u * 1.5, 0, u * 1.5, h)
        for j in range(0, 20, 2):
            ctx.rectangle(0, j * u * 1.5, w, u * 1.5)
        ctx.fill()
    elif kind == 'zigzag':
        ctx.set_line_width(u * 0.8)
        set_color(ctx, c2)
        for j in range(-1, 14):
            y0 = j * u * 2.4
            ctx.move_to(0, y0)
            for i in range(12):
                ctx.line_to((i + 1) * u, y0 + (u if i % 2 == 0 else 0))
        ctx.stroke()
    elif kind == 'hearts':
        for j in range(8):
            for i in range(5):
                art.heart(ctx, (i + 0.5 * (j % 2)) * u * 2.4 + u, j * u * 2.2 + u, u * 0.7)
        set_color(ctx, c2)
        ctx.fill()
    elif kind == 'stars':
        for _ in range(26):
            star(ctx, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(u * 0.5, u * 1.1), rot=rnd.uniform(0, 6))
            set_color(ctx, rnd.choice([c2, c3]))
            ctx.fill()
    elif kind == 'leopard':
        for _ in range(30):
            x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(u * 0.6, u * 1.1)
            ellipse(ctx, x, y, r, r * 0.7, rnd.uniform(0, 3))
            set_color(ctx, c3)
            ctx.fill()
            ellipse(ctx, x, y, r * 0.55, r * 0.35, rnd.uniform(0, 3))
            set_color(ctx, c2)
            ctx.fill()
    elif kind == 'flowers':
        for _ in range(14):
            x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(u * 1.0, u * 1.6)
            art.flower(ctx, x, y, r, 5, 0.5)
            set_color(ctx, rnd.choice([c2, c3]))
            ctx.fill()
            circle(ctx, x, y, r * 0.3)
            set_color(ctx, '#ffe066')
            ctx.fill()
    elif kind == 'french':
        ctx.new_path()
        ctx.move_to(0, h * 0.32)
        ctx.curve_to(w * 0.3, h * 0.42, w * 0.7, h * 0.42, w, h * 0.32)
        ctx.line_to(w, 0)
        ctx.line_to(0, 0)
        ctx.close_path()
        set_color(ctx, c2)
        ctx.fill()
        ctx.set_line_width(u * 0.35)
        set_color(ctx, c3)
        ctx.move_to(0, h * 0.32)
        ctx.curve_to(w * 0.3, h * 0.42, w * 0.7, h * 0.42, w, h * 0.32)
        ctx.stroke()
    elif kind == 'ombre':
        g = vgrad(0, h, c2, c1)
        ctx.set_source(g)
        ctx.paint()
        for _ in range(40):
            sparkle(ctx, rnd.uniform(0, w), rnd.uniform(0, h * 0.5), rnd.uniform(u * 0.2, u * 0.6))
    elif kind == 'rainbow':
        cols = ['#ff5a6e', '#ffb347', '#ffe66b', '#7ed957', '#5ec8f2', '#b58cff']
        for i, c in enumerate(cols):
            ctx.rectangle(0, i * h / 6.0, w, h / 6.0 + 1)
            set_color(ctx, lighter(rgb(c), 0.25))
            ctx.fill()
    elif kind == 'galaxy':
        g = rgrad(w * 0.4, h * 0.4, h * 0.7, c2, c1)
        ctx.set_source(g)
        ctx.paint()
        for _ in range(60):
            circle(ctx, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(0.8, 2.6))
            set_color(ctx, (1, 1, 1, rnd.uniform(0.5, 1)))
            ctx.fill()
        for _ in range(6):
            sparkle(ctx, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(u * 0.5, u))


WRAP_KINDS = ['dots', 'stripes', 'hearts', 'stars', 'french', 'flowers', 'checks', 'leopard', 'zigzag', 'ombre']
SUIT_KINDS = {
    'live': ['dots', 'hearts', 'rainbow', 'stripes', 'flowers', 'french'],
    'stage': ['galaxy', 'stars', 'zigzag', 'leopard', 'ombre', 'checks'],
    'wedding': ['french', 'flowers', 'hearts', 'ombre', 'dots', 'stripes'],
    'princess': ['hearts', 'ombre', 'stars', 'dots', 'flowers', 'galaxy'],
    'festival': ['stripes', 'stars', 'checks', 'zigzag', 'rainbow', 'dots'],
    'dinnerParty': ['french', 'leopard', 'ombre', 'checks', 'stripes', 'galaxy'],
}


def theme_colors(theme, i):
    pol = POLISH[theme][:12]  # the last two are white and near-black: too plain for decorations
    return pol[i % 12], pol[(i * 5 + 3) % 12], pol[(i * 3 + 7) % 12]


def p_wrap(ctx, w, h, theme, index):
    kind = WRAP_KINDS[index % len(WRAP_KINDS)]
    c1, c2, c3 = theme_colors(theme, index)
    if kind in ('french', 'dots', 'hearts'):
        c1 = lighter(rgb(c1), 0.55)
    pattern(ctx, w, h, kind, c1, c2, c3, seed_of('wrap', theme, index))


def p_wrap_icon(ctx, w, h, theme, index, shape=2):
    ctx.save()
    ctx.translate(w / 2 - 26, 6)
    nail_clip(ctx, shape, 52, 72)
    p_wrap(ctx, 52, 72, theme, index)
    ctx.restore()
    ctx.save()
    ctx.translate(w / 2 - 26, 6)
    ctx.save()
    art.y_up(ctx, 72, -26, 0)
    k = 52 / 208.0
    ctx.scale(k, k)
    hands.nail_path(ctx, shape, 184)
    ctx.restore()
    ctx.set_line_width(2.5)
    set_color(ctx, (1, 1, 1, 0.9))
    ctx.stroke()
    ctx.restore()


def p_suit(ctx, w, h, theme, index, shape=2):
    kind = SUIT_KINDS[theme][index % 6]
    c1, c2, c3 = theme_colors(theme, index * 2 + 1)
    if kind in ('french', 'dots', 'hearts', 'flowers'):
        c1 = lighter(rgb(c1), 0.5)
    ctx.save()
    nail_clip(ctx, shape, w, h)
    pattern(ctx, w, h, kind, c1, c2, c3, seed_of('suit', theme, index))
    ellipse(ctx, w * 0.32, h * 0.42, w * 0.07, h * 0.22, 0.12)
    set_color(ctx, (1, 1, 1, 0.5))
    ctx.fill()
    ctx.restore()
    ctx.save()
    art.y_up(ctx, h, -w / 2.0, 0)
    k = w / 208.0
    ctx.scale(k, k)
    hands.nail_path(ctx, shape, 184)
    ctx.restore()
    ctx.set_line_width(2)
    set_color(ctx, darker(rgb(c1) if isinstance(c1, str) else c1, 0.25))
    ctx.stroke()


def p_suit_icon(ctx, w, h, theme, index):
    """Three press-on nails fanned out."""
    for dx, a in ((-20, -0.25), (20, 0.25), (0, 0)):
        ctx.save()
        ctx.translate(w / 2 + dx, h - 8)
        ctx.rotate(a)
        ctx.translate(-20, -56)
        p_suit(ctx, 40, 56, theme, index)
        ctx.restore()


def p_none_icon(ctx, w, h):
    """The 'none' item: a crossed circle."""
    circle(ctx, w / 2, h / 2, w * 0.34)
    set_color(ctx, (1, 1, 1, 0.9))
    ctx.fill_preserve()
    ctx.set_line_width(5)
    set_color(ctx, '#ff7a9c')
    ctx.stroke()
    ctx.move_to(w / 2 - w * 0.24, h / 2 + w * 0.24)
    ctx.line_to(w / 2 + w * 0.24, h / 2 - w * 0.24)
    ctx.stroke()


# ---------------------------------------------------------------- polish

def bottle(ctx, w, h, color, kind, seed):
    """A nail polish bottle: the colour items' icons."""
    c = rgb(color)
    cx = w / 2
    bw, bh = w * 0.62, h * 0.5
    by = h * 0.42

    def body():
        rounded_rect(ctx, cx - bw / 2, by, bw, bh, bw * 0.3)
    if kind == 'gradual':
        fill = vgrad(by, by + bh, lighter(c, 0.75), c)
    else:
        fill = vgrad(by, by + bh, lighter(c, 0.15), c)
    fill_outlined(ctx, lambda: rounded_rect(ctx, cx - w * 0.13, h * 0.08, w * 0.26, h * 0.38, 5),
                  vgrad(0, h * 0.46, '#5a4a5a', '#2e2430'), '#ffffff', 2.5)
    fill_outlined(ctx, body, fill, '#ffffff', 3)
    if kind == 'glisten':
        rnd = random.Random(seed)
        ctx.save()
        body()
        ctx.clip()
        for _ in range(26):
            circle(ctx, rnd.uniform(cx - bw / 2, cx + bw / 2), rnd.uniform(by, by + bh), rnd.uniform(0.8, 2.2))
            set_color(ctx, rnd.choice([(1, 1, 1, 0.95), lighter(c, 0.6), (1, 0.92, 0.5, 0.95)]))
            ctx.fill()
        ctx.restore()
        sparkle(ctx, cx + bw * 0.3, by + bh * 0.15, w * 0.12)
    rounded_rect(ctx, cx - bw * 0.36, by + bh * 0.12, bw * 0.16, bh * 0.6, bw * 0.08)
    set_color(ctx, (1, 1, 1, 0.55))
    ctx.fill()


def p_bottle(ctx, w, h, color, kind, seed=0):
    bottle(ctx, w, h, color, kind, seed)


def p_pen_solid(ctx, w, h, color):
    fill = rgrad(w / 2, h / 2, w / 2, rgb(color), with_alpha(color, 0.0), w * 0.38)
    circle(ctx, w / 2, h / 2, w / 2)
    ctx.set_source(fill)
    ctx.fill()


def p_pen_soft(ctx, w, h, color):
    g = rgrad(w / 2, h / 2, w / 2, with_alpha(color, 0.85), with_alpha(color, 0.0), 0)
    circle(ctx, w / 2, h / 2, w / 2)
    ctx.set_source(g)
    ctx.fill()


def p_pen_glitter(ctx, w, h, color, seed):
    rnd = random.Random(seed)
    c = rgb(color)
    for _ in range(70):
        a, r = rnd.uniform(0, 6.283), w / 2 * math.sqrt(rnd.uniform(0, 1)) * 0.92
        circle(ctx, w / 2 + r * math.cos(a), h / 2 + r * math.sin(a), rnd.uniform(1.0, 2.8))
        set_color(ctx, rnd.choice([c, lighter(c, 0.5), (1, 1, 1, 1), darker(c, 0.15)]))
        ctx.fill()
    for _ in range(3):
        sparkle(ctx, rnd.uniform(w * 0.2, w * 0.8), rnd.uniform(h * 0.2, h * 0.8), rnd.uniform(4, 7))


def p_slider_bg(ctx, w, h, theme):
    main, light, deep, accent, paper = UI[theme]
    rounded_rect(ctx, 6, 10, w - 12, h - 14, (w - 12) / 2)
    set_color(ctx, (0, 0, 0, 0.15))
    ctx.fill()
    fill_outlined(ctx, lambda: rounded_rect(ctx, 6, 6, w - 12, h - 16, (w - 12) / 2), vgrad(0, h, paper, light), main, 4)


def p_slider(ctx, w, h, theme, index):
    main = UI[theme][0]
    r = 6 + index * 4.2
    fill_outlined(ctx, lambda: circle(ctx, w / 2, h / 2, r), vgrad(h / 2 - r, h / 2 + r, lighter(main, 0.3), main), '#ffffff', 2.5)


# ---------------------------------------------------------------- gems, stickers, clay

GEM_SHAPES = ['round', 'heart', 'square', 'oval', 'marquise', 'drop', 'triangle', 'star', 'hexagon', 'pearl']


def gem_outline(shape, cx, cy, r):
    if shape == 'round':
        return [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in [i * math.pi / 8 for i in range(16)]]
    if shape == 'square':
        return [(cx - r * 0.85, cy - r * 0.85), (cx + r * 0.85, cy - r * 0.85), (cx + r * 0.85, cy + r * 0.85), (cx - r * 0.85, cy + r * 0.85)]
    if shape == 'oval':
        return [(cx + r * 0.72 * math.cos(a), cy + r * math.sin(a)) for a in [i * math.pi / 8 for i in range(16)]]
    if shape == 'marquise':
        pts = []
        for i in range(9):
            t = i / 8.0
            pts.append((cx + r * 0.55 * math.sin(t * math.pi), cy - r + 2 * r * t))
        for i in range(1, 8):
            t = i / 8.0
            pts.append((cx - r * 0.55 * math.sin(t * math.pi), cy + r - 2 * r * t))
        return pts
    if shape == 'drop':
        pts = [(cx, cy - r)]
        for i in range(13):
            a = -math.pi * 0.15 + i * math.pi * 1.3 / 12
            pts.append((cx + r * 0.68 * math.cos(a), cy + r * 0.3 + r * 0.68 * math.sin(a)))
        return pts
    if shape == 'triangle':
        return [(cx, cy - r), (cx + r * 0.95, cy + r * 0.7), (cx - r * 0.95, cy + r * 0.7)]
    if shape == 'star':
        return art.star_points(cx, cy + r * 0.08, r, r * 0.5)
    if shape == 'hexagon':
        return [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in [i * math.pi / 3 for i in range(6)]]
    if shape == 'heart':
        pts = []
        for i in range(24):
            t = i * 2 * math.pi / 24
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + x * r / 17, cy - y * r / 17 + r * 0.1))
        return pts
    return None


def p_gem(ctx, w, h, color, shape):
    c = rgb(color)
    cx, cy, r = w / 2, h / 2, w * 0.42
    if shape == 'pearl':
        fill_outlined(ctx, lambda: circle(ctx, cx, cy, r * 0.8), rgrad(cx - r * 0.3, cy - r * 0.3, r * 1.1, lighter(c, 0.85), c), darker(c, 0.2), 1.5)
        gloss(ctx, cx - r * 0.28, cy - r * 0.3, r * 0.2, r * 0.12, 0.8)
        return
    pts = gem_outline(shape, cx, cy, r)
    ccx = sum(p[0] for p in pts) / len(pts)
    ccy = sum(p[1] for p in pts) / len(pts)
    fill_outlined(ctx, lambda: polygon(ctx, pts), c, darker(c, 0.35), 1.5)
    n = len(pts)
    inner = [(ccx + (p[0] - ccx) * 0.5, ccy + (p[1] - ccy) * 0.5) for p in pts]
    for i in range(n):
        a, b = pts[i], pts[(i + 1) % n]
        ia, ib = inner[i], inner[(i + 1) % n]
        shade = 0.45 if i % 2 == 0 else -0.15
        mid = (a[1] + b[1]) / 2 - ccy
        shade += -0.25 * mid / r
        polygon(ctx, [a, b, ib, ia])
        set_color(ctx, lighter(c, shade) if shade > 0 else darker(c, -shade))
        ctx.fill()
    polygon(ctx, inner)
    set_color(ctx, lighter(c, 0.3))
    ctx.fill()
    polygon(ctx, pts)
    ctx.set_line_width(1.2)
    set_color(ctx, darker(c, 0.4))
    ctx.stroke()
    sparkle(ctx, ccx - r * 0.25, ccy - r * 0.3, r * 0.35)


STICKER_MOTIFS = {
    'live': ['heart', 'star', 'flower', 'cherry', 'rainbow', 'cloud', 'smiley', 'butterfly', 'bow', 'strawberry', 'icecream', 'sun', 'leaf', 'lollipop'],
    'stage': ['note', 'star', 'lightning', 'mic', 'heart', 'moon', 'crown', 'butterfly', 'bow', 'sun', 'smiley', 'rainbow', 'balloon', 'gift'],
    'wedding': ['heart', 'rose', 'bell', 'bow', 'flower', 'daisy', 'butterfly', 'cloud', 'pearl', 'leaf', 'star', 'moon', 'gift', 'shell'],
    'princess': ['crown', 'wand', 'castle', 'heart', 'star', 'bow', 'butterfly', 'rose', 'moon', 'rainbow', 'lollipop', 'cupcake', 'shell', 'daisy'],
    'festival': ['balloon', 'gift', 'candy', 'snowflake', 'star', 'bell', 'lollipop', 'sun', 'heart', 'note', 'clover', 'leaf', 'moon', 'smiley'],
    'dinnerParty': ['teacup', 'cupcake', 'macaron', 'cherry', 'strawberry', 'icecream', 'heart', 'rose', 'bow', 'candy', 'star', 'leaf', 'watermelon', 'slice'],
}
CLAY_MOTIFS = ['slice', 'watermelon', 'strawberry', 'flower', 'heart', 'bear', 'cloud', 'star', 'cherry', 'smiley', 'daisy', 'butterfly', 'cupcake', 'clover']


def p_sticker(ctx, w, h, theme, index):
    name = STICKER_MOTIFS[theme][index % 14]
    c1, c2, _ = theme_colors(theme, index * 3)
    r = w * 0.38
    # white die-cut edge like a real sticker
    ctx.save()
    ctx.push_group()
    motifs.draw(ctx, name, w / 2, h / 2, r, c1, lighter(rgb(c2), 0.3), lw=r * 0.34)
    grp = ctx.pop_group()
    ctx.restore()
    ctx.save()
    for dx, dy in ((0, 4), (0, -4), (4, 0), (-4, 0), (3, 3), (-3, 3), (3, -3), (-3, -3)):
        ctx.save()
        ctx.translate(dx, dy)
        set_color(ctx, '#ffffff')
        ctx.mask(grp)
        ctx.restore()
    ctx.restore()
    motifs.draw(ctx, name, w / 2, h / 2, r, c1, lighter(rgb(c2), 0.3))


def p_clay(ctx, w, h, theme, index):
    name = CLAY_MOTIFS[index % 14]
    c1, c2, _ = theme_colors(theme, index * 2 + 5)
    c1 = lighter(rgb(c1), 0.2)
    motifs.draw(ctx, name, w / 2, h / 2 + 2, w * 0.38, c1, lighter(rgb(c2), 0.45), lw=w * 0.06)
    gloss(ctx, w * 0.36, h * 0.32, w * 0.08, w * 0.04, 0.6)




# ---------------------------------------------------------------- jewellery

RING_STYLE = [('#f2c94c', 'round', '#ff4f8b'), ('#d9d9e6', 'heart', '#5ec8f2'), ('#f2c94c', 'star', '#b58cff'),
              ('#e8b4a0', 'pearl', '#fff8f0'), ('#d9d9e6', 'square', '#4fd1a5'), ('#f2c94c', 'drop', '#ff7a59'),
              ('#d9d9e6', 'marquise', '#ffe86b'), ('#f2c94c', 'flower', '#ff8fb8')]


def p_ring(ctx, w, h, index):
    band, gem, gemc = RING_STYLE[index]
    b = rgb(band)
    fill_outlined(ctx, lambda: rounded_rect(ctx, 6, h * 0.52, w - 12, h * 0.26, h * 0.13),
                  vgrad(h * 0.5, h * 0.8, lighter(b, 0.35), darker(b, 0.1)), darker(b, 0.35), 1.5)
    rounded_rect(ctx, 14, h * 0.55, w - 28, h * 0.06, h * 0.03)
    set_color(ctx, (1, 1, 1, 0.6))
    ctx.fill()
    s = h * 0.72
    ctx.save()
    ctx.translate(w / 2 - s / 2, h * 0.02)
    if gem == 'flower':
        motifs.draw(ctx, 'flower', s / 2, s / 2, s * 0.42, gemc, '#ffe066')
    else:
        p_gem(ctx, s, s, gemc, gem)
    ctx.restore()


BRACELET_STYLE = [('beads', ['#ff8fb8', '#ffffff']), ('beads', ['#5ec8f2', '#ffe86b', '#ff7a59']), ('pearls', ['#fff8f0']),
                  ('chain', ['#f2c94c', '#ff4f8b']), ('bangle', ['#b58cff', '#ffffff']), ('charms', ['#d9d9e6', '#ff4f8b']),
                  ('beads', ['#9be15d', '#ffffff', '#4fd1a5']), ('chain', ['#d9d9e6', '#5ec8f2'])]


def p_bracelet(ctx, w, h, index):
    kind, cols = BRACELET_STYLE[index]
    cy = h * 0.55
    if kind == 'bangle':
        c = rgb(cols[0])
        fill_outlined(ctx, lambda: rounded_rect(ctx, 6, cy - h * 0.2, w - 12, h * 0.4, h * 0.2),
                      vgrad(cy - h * 0.2, cy + h * 0.2, lighter(c, 0.4), c), darker(c, 0.3), 2)
        for i in range(7):
            star(ctx, 30 + i * (w - 60) / 6.0, cy, h * 0.1)
            set_color(ctx, (1, 1, 1, 0.9))
            ctx.fill()
        return
    if kind == 'chain':
        c = rgb(cols[0])
        for i in range(14):
            ellipse(ctx, 14 + i * (w - 28) / 13.0, cy, h * 0.12, h * 0.08, 0.6 if i % 2 else -0.6)
            ctx.set_line_width(4)
            set_color(ctx, darker(c, 0.2))
            ctx.stroke()
        for i in range(3):
            ctx.save()
            ctx.translate(w * (0.3 + i * 0.2) - h * 0.22, cy - h * 0.05)
            motifs.draw(ctx, 'heart', h * 0.22, h * 0.22, h * 0.18, cols[1])
            ctx.restore()
        return
    n = 11 if kind != 'pearls' else 14
    for i in range(n):
        x = 16 + i * (w - 32) / (n - 1.0)
        c = rgb(cols[i % len(cols)])
        r = h * (0.17 if kind != 'pearls' else 0.14)
        fill_outlined(ctx, lambda x=x, r=r: circle(ctx, x, cy, r), rgrad(x - r * 0.3, cy - r * 0.3, r * 1.3, lighter(c, 0.7), c), darker(c, 0.3), 1.2)
        gloss(ctx, x - r * 0.3, cy - r * 0.35, r * 0.25, r * 0.15, 0.7)
    if kind == 'charms':
        for i, m in enumerate(('star', 'heart', 'moon')):
            ctx.save()
            motifs.draw(ctx, m, w * (0.3 + i * 0.2), cy + h * 0.25, h * 0.15, cols[1])
            ctx.restore()


PRINT_MOTIFS = [('flower', '#ff6fa8'), ('butterfly', '#8a5cf6'), ('heart', '#ff4f8b'), ('star', '#ffb347'),
                ('rose', '#e85a92'), ('moon', '#5ec8f2'), ('crown', '#d4a24c'), ('daisy', '#4fd1a5')]


def p_hand_print(ctx, w, h, index):
    """A temporary tattoo for the back of the hand, drawn as a henna-like line picture."""
    name, c = PRINT_MOTIFS[index]
    motifs.draw(ctx, name, w / 2, h / 2, w * 0.3, c, '#ffffff', lw=w * 0.022, line=True)
    rnd = random.Random(seed_of('print', index))
    for i in range(10):
        a = i * math.pi / 5 + 0.3
        x, y = w / 2 + w * 0.42 * math.cos(a), h / 2 + h * 0.42 * math.sin(a)
        circle(ctx, x, y, rnd.uniform(2.5, 4.5))
        set_color(ctx, with_alpha(c, 0.85))
        ctx.fill()


def p_item_icon(ctx, w, h, inner, **kw):
    """An item drawn smaller inside an 80 x 80 icon."""
    iw, ih = kw.pop('iw'), kw.pop('ih')
    k = min((w - 8) / float(iw), (h - 8) / float(ih))
    ctx.save()
    ctx.translate((w - iw * k) / 2, (h - ih * k) / 2)
    ctx.scale(k, k)
    globals()[inner](ctx, iw, ih, **kw)
    ctx.restore()


def p_skin_icon(ctx, w, h, skin):
    c = SKINS[skin]
    fill_outlined(ctx, lambda: circle(ctx, w / 2, h / 2, w * 0.36), vgrad(0, h, c['base'], c['shade']), '#ffffff', 3)
    ctx.save()
    glyphs.draw(ctx, 'left_hand', w / 2, h / 2, w * 0.2, with_alpha(c['outline'], 0.6))
    ctx.restore()


# ---------------------------------------------------------------- flower print

FLOWER_PATTERNS = ['flower', 'daisy', 'heart', 'star', 'dot', 'clover', 'snowflake', 'butterfly', 'bow', 'moon']


def p_flower_dot(ctx, w, h, pattern_index, color):
    name = FLOWER_PATTERNS[pattern_index]
    c = rgb(color)
    if name == 'dot':
        fill_outlined(ctx, lambda: circle(ctx, w / 2, h / 2, w * 0.28), c, darker(c, 0.25), 1.2)
        gloss(ctx, w * 0.4, h * 0.4, w * 0.08, w * 0.05, 0.7)
        return
    second = '#ffe066' if name in ('flower', 'daisy') else '#ffffff'
    if name == 'daisy':
        motifs.draw(ctx, 'flower', w / 2, h / 2, w * 0.42, c, second, lw=1.6)
        circle(ctx, w / 2, h / 2, w * 0.12)
        set_color(ctx, '#ffffff')
        ctx.fill()
        return
    motifs.draw(ctx, name, w / 2, h / 2, w * 0.42, c, second, lw=1.6)


def p_tile(ctx, w, h):
    """A seamless tile: a heart in the middle, a quarter of a dot in each corner."""
    set_color(ctx, '#ffe3ee')
    ctx.rectangle(0, 0, w, h)
    ctx.fill()
    for x in (0, w):
        for y in (0, h):
            circle(ctx, x, y, w * 0.16)
            set_color(ctx, '#ffffff')
            ctx.fill()
    motifs.draw(ctx, 'heart', w / 2, h / 2, w * 0.3, rgb('#ff8fb8'), lw=1.6)


def p_flower_pattern_icon(ctx, w, h, pattern_index):
    fill_outlined(ctx, lambda: circle(ctx, w / 2, h / 2, w * 0.4), (1, 1, 1, 0.9), '#ffb3c8', 2)
    for dx, dy, ci in ((-14, -10, 2), (12, -12, 9), (0, 12, 5)):
        ctx.save()
        ctx.translate(w / 2 + dx - 16, h / 2 + dy - 16)
        p_flower_dot(ctx, 32, 32, pattern_index, DOTS[ci])
        ctx.restore()


def p_palette_icon(ctx, w, h, theme, index):
    if index == 0:
        round_button(ctx, w, h, UI[theme][2], 'back')
        return
    c = rgb(DOTS[index])
    fill_outlined(ctx, lambda: art.drop(ctx, w / 2, h / 2 + 8, w * 0.26), vgrad(0, h, lighter(c, 0.3), c), '#ffffff', 3)
    gloss(ctx, w * 0.43, h * 0.5, w * 0.05, w * 0.09, 0.6)


# ================================================================ scene pieces

def p_background(ctx, w, h, theme, index):
    main, light, deep, accent, paper = UI[theme]
    rnd = random.Random(seed_of('bg', theme, index))
    tops = [mix(light, main, 0.3), mix(light, accent, 0.45), mix(paper, main, 0.4)]
    ctx.set_source(vgrad(0, h, tops[index % 3], paper))
    ctx.paint()
    if theme == 'stage':
        ctx.set_source(vgrad(0, h, mix(deep, '#1e1b3a', 0.5), mix(main, paper, 0.3)))
        ctx.paint()
        for x0 in (0.15, 0.5, 0.85):
            g = cairo_linear(w * x0, 0, w * x0, h, with_alpha(paper, 0.35), with_alpha(paper, 0.0))
            polygon(ctx, [(w * x0 - 20, 0), (w * x0 + 20, 0), (w * x0 + 150, h), (w * x0 - 150, h)])
            ctx.set_source(g)
            ctx.fill()
        for side in (0, 1):
            x = 0 if side == 0 else w
            ctx.new_path()
            ctx.move_to(x, 0)
            ctx.curve_to(x + (1 - 2 * side) * 120, h * 0.2, x + (1 - 2 * side) * 40, h * 0.6, x + (1 - 2 * side) * 70, h)
            ctx.line_to(x, h)
            ctx.close_path()
            set_color(ctx, mix(deep, '#b0305a', 0.4))
            ctx.fill()
        art.confetti(ctx, w, h * 0.6, [(1, 1, 1, 1), accent], 40, rnd.randrange(10 ** 6), (3, 8), 0.7)
    elif theme == 'wedding':
        for i in range(6):
            circle(ctx, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(60, 140))
            set_color(ctx, with_alpha(paper, 0.35))
            ctx.fill()
        for _ in range(18):
            art.heart(ctx, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(8, 18))
            set_color(ctx, with_alpha(main, 0.45))
            ctx.fill()
    elif theme == 'princess':
        for _ in range(30):
            sparkle(ctx, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(5, 14), with_alpha(paper, 0.8))
        ctx.save()
        ctx.translate(w * 0.78, h * 0.78)
        motifs.draw(ctx, 'castle', 0, 0, 70, with_alpha(mix(main, paper, 0.55), 1), with_alpha(mix(accent, paper, 0.4), 1), lw=5)
        ctx.restore()
    elif theme == 'festival':
        for row in range(2):
            y0 = h * (0.08 + row * 0.12)
            ctx.set_line_width(2)
            set_color(ctx, with_alpha(deep, 0.6))
            ctx.move_to(0, y0)
            ctx.curve_to(w * 0.3, y0 + 30, w * 0.7, y0 + 30, w, y0)
            ctx.stroke()
            for i in range(9):
                x = (i + 0.5) * w / 9.0
                y = y0 + 30 * 0.75 * (1 - ((x - w / 2) / (w / 2)) ** 2)
                polygon(ctx, [(x - 16, y), (x + 16, y), (x, y + 34)])
                set_color(ctx, rgb(POLISH['festival'][(i * 3 + row) % 12]))
                ctx.fill()
        art.confetti(ctx, w, h, [rgb(c) for c in POLISH['festival'][:12]], 50, rnd.randrange(10 ** 6), (4, 10), 0.55)
    elif theme == 'dinnerParty':
        ctx.rectangle(0, h * 0.72, w, h * 0.28)
        set_color(ctx, mix(paper, main, 0.35))
        ctx.fill()
        for i in range(0, int(w), 32):
            ctx.rectangle(i, h * 0.72, 16, h * 0.28)
        set_color(ctx, with_alpha(paper, 0.5))
        ctx.fill()
        for x in (w * 0.12, w * 0.88):
            rounded_rect(ctx, x - 10, h * 0.5, 20, h * 0.22, 6)
            set_color(ctx, paper)
            ctx.fill()
            art.drop(ctx, x, h * 0.48, 9)
            set_color(ctx, '#ffb347')
            ctx.fill()
            circle(ctx, x, h * 0.47, 40)
            ctx.set_source(rgrad(x, h * 0.47, 40, with_alpha('#ffe066', 0.45), with_alpha('#ffe066', 0)))
            ctx.fill()
    else:  # live: a bright room with a window and shelf
        rounded_rect(ctx, w * 0.62, h * 0.08, w * 0.3, h * 0.22, 14)
        set_color(ctx, with_alpha(paper, 0.9))
        ctx.fill()
        rounded_rect(ctx, w * 0.64, h * 0.1, w * 0.26, h * 0.18, 10)
        set_color(ctx, mix(accent, paper, 0.35))
        ctx.fill()
        ctx.save()
        ctx.translate(w * 0.74, h * 0.17)
        motifs.draw(ctx, 'cloud', 0, 0, 26, '#ffffff', lw=3)
        ctx.restore()
        for i in range(16):
            circle(ctx, rnd.uniform(0, w), rnd.uniform(0, h * 0.55), rnd.uniform(6, 16))
            set_color(ctx, with_alpha(main, 0.18))
            ctx.fill()
    if index == 1:
        for j in range(12):
            for i in range(9):
                circle(ctx, (i + 0.5 * (j % 2)) * w / 8.0, j * h / 11.0, 5)
        set_color(ctx, with_alpha(paper, 0.35))
        ctx.fill()
    elif index == 2:
        art.confetti(ctx, w, h, [with_alpha(main, 1), with_alpha(accent, 1)], 36, seed_of('bgc', theme), (6, 14), 0.3)


def cairo_linear(x0, y0, x1, y1, c0, c1):
    import cairo
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgba(0, *c0)
    g.add_color_stop_rgba(1, *c1)
    return g


def p_bg_icon(ctx, w, h, theme, index):
    ctx.save()
    rounded_rect(ctx, 8, 6, w - 16, h - 12, 12)
    ctx.clip()
    ctx.scale((w - 16) / 512.0 * 1.0, (h - 12) / 683.0)
    ctx.translate(8 * 512.0 / (w - 16), 6 * 683.0 / (h - 12))
    p_background(ctx, 512, 683, theme, index)
    ctx.restore()
    rounded_rect(ctx, 8, 6, w - 16, h - 12, 12)
    ctx.set_line_width(3)
    set_color(ctx, '#ffffff')
    ctx.stroke()


def p_toolbar(ctx, w, h, theme):
    main, light, deep, accent, paper = UI[theme]
    rounded_rect(ctx, -20, 6, w + 40, h + 20, 34)
    set_color(ctx, (0, 0, 0, 0.12))
    ctx.fill()
    fill_outlined(ctx, lambda: rounded_rect(ctx, -20, 12, w + 40, h + 20, 34), vgrad(0, h, lighter(main, 0.15), main), '#ffffff', 3)
    for i in range(24):
        circle(ctx, i * 34 + 10, h - 12, 4)
    set_color(ctx, with_alpha(paper, 0.25))
    ctx.fill()


def p_tab(ctx, w, h, theme, up):
    main = UI[theme][0]
    x0 = 110
    fill_outlined(ctx, lambda: rounded_rect(ctx, x0, 4, 84, h + 20, 22), lighter(main, 0.15), '#ffffff', 3)
    cx, cy = x0 + 42, h * 0.5 + 3
    d = -1 if up else 1
    polygon(ctx, [(cx - 14, cy - d * 7), (cx + 14, cy - d * 7), (cx, cy + d * 9)])
    set_color(ctx, '#ffffff')
    ctx.fill()


def p_item_frame(ctx, w, h, theme):
    main, light, deep, accent, paper = UI[theme]
    fill_outlined(ctx, lambda: rounded_rect(ctx, 4, 6, w - 8, h + 40, 36), vgrad(0, h, paper, light), main, 4)
    for row_y in (275, 175):
        y = h - row_y
        rounded_rect(ctx, 16, y - 46, w - 32, 92, 30)
        set_color(ctx, with_alpha(main, 0.12))
        ctx.fill()


CATEGORY_HUES = ['#ff5c8a', '#ff8a3d', '#f5b400', '#5cc15c', '#25b8a8', '#3da5f5', '#6b7cff', '#a25cf5', '#e05cd6']


def p_menu_button(ctx, w, h, theme, glyph, index):
    """Category buttons: each category keeps its own hue, tinted by the theme."""
    main = UI[theme][0]
    c = mix(rgb(CATEGORY_HUES[index % len(CATEGORY_HUES)]), main, 0.3)
    round_button(ctx, w, h, darker(c, 0.05), glyph)


def p_highlight(ctx, w, h, color, ring=True):
    c = rgb(color)
    g = rgrad(w / 2, h / 2, w / 2, with_alpha(c, 0.55), with_alpha(c, 0.0), w * 0.25)
    circle(ctx, w / 2, h / 2, w / 2)
    ctx.set_source(g)
    ctx.fill()
    if ring:
        circle(ctx, w / 2, h / 2, w / 2 - 6)
        ctx.set_line_width(4)
        set_color(ctx, (1, 1, 1, 0.9))
        ctx.stroke()


def p_item_highlight(ctx, w, h):
    rounded_rect(ctx, 4, 4, w - 8, h - 8, 22)
    set_color(ctx, (1, 0.95, 0.6, 0.55))
    ctx.fill_preserve()
    ctx.set_line_width(5)
    set_color(ctx, (1, 1, 1, 0.95))
    ctx.stroke()


def p_theme_card(ctx, w, h, theme):
    main, light, deep, accent, paper = UI[theme]
    rounded_rect(ctx, 10, 18, w - 20, h - 24, 48)
    set_color(ctx, (0, 0, 0, 0.2))
    ctx.fill()
    ctx.save()
    rounded_rect(ctx, 10, 10, w - 20, h - 24, 48)
    ctx.clip()
    ctx.scale((w - 20) / 512.0, (h - 24) / 683.0)
    ctx.translate(10 * 512.0 / (w - 20), 10 * 683.0 / (h - 24))
    p_background(ctx, 512, 683, theme, 0)
    ctx.restore()
    rounded_rect(ctx, 10, 10, w - 20, h - 24, 48)
    ctx.set_line_width(10)
    set_color(ctx, '#ffffff')
    ctx.stroke()
    # three decorated nails
    for i, (dx, a) in enumerate(((-110, -0.18), (0, 0), (110, 0.18))):
        ctx.save()
        ctx.translate(w / 2 + dx * 1.3, h * 0.72)
        ctx.rotate(a)
        ctx.translate(-75, -210)
        p_suit(ctx, 150, 210, theme, i * 2)
        ctx.restore()
    for i, name in enumerate(STICKER_MOTIFS[theme][:4]):
        x = w * (0.18 + i * 0.21)
        motifs.draw(ctx, name, x, h * 0.82, 30, POLISH[theme][i * 3], '#ffffff')
    rounded_rect(ctx, w * 0.1, h * 0.08, w * 0.8, 96, 48)
    set_color(ctx, deep)
    ctx.fill()
    text(ctx, PALETTES['themes'][theme]['title'], w / 2, h * 0.08 + 48, 54, '#ffffff', outline=darker(deep, 0.3), lw=3)


def p_frame(ctx, w, h, theme):
    """Photo frame of the show stage: a decorated border with a see-through middle."""
    main, light, deep, accent, paper = UI[theme]
    ctx.rectangle(0, 0, w, h)
    rounded_rect(ctx, 60, 60, w - 120, h - 120, 50)
    ctx.set_fill_rule(1)  # even-odd: the border only
    ctx.set_source(vgrad(0, h, lighter(main, 0.2), main))
    ctx.fill()
    ctx.set_fill_rule(0)
    rounded_rect(ctx, 60, 60, w - 120, h - 120, 50)
    ctx.set_line_width(10)
    set_color(ctx, '#ffffff')
    ctx.stroke()
    names = STICKER_MOTIFS[theme]
    k = 0
    for x in range(40, w, 110):
        for y in (30, h - 30):
            motifs.draw(ctx, names[k % 14], x, y, 22, POLISH[theme][(k * 5) % 14], '#ffffff')
            k += 1
    for y in range(140, h - 100, 110):
        for x in (30, w - 30):
            motifs.draw(ctx, names[k % 14], x, y, 22, POLISH[theme][(k * 5) % 14], '#ffffff')
            k += 1
    rounded_rect(ctx, w / 2 - 170, 10, 340, 80, 40)
    set_color(ctx, deep)
    ctx.fill()
    text(ctx, PALETTES['themes'][theme]['title'], w / 2, 50, 40, '#ffffff')


def p_frame_icon(ctx, w, h, theme):
    ctx.save()
    ctx.scale(w / 768.0, h / 1024.0)
    rounded_rect(ctx, 60, 60, 648, 904, 50)
    set_color(ctx, (1, 1, 1, 0.85))
    ctx.fill()
    ctx.save()
    ctx.translate(0, 1024 - 280)
    hands.draw_arms(ctx, SKINS[0], 768, 280)
    ctx.restore()
    p_frame(ctx, 768, 1024, theme)
    ctx.restore()


def p_sheet(ctx, w, h, theme):
    main, light, deep, accent, paper = UI[theme]
    fill_outlined(ctx, lambda: rounded_rect(ctx, 24, 6, w - 30, h - 12, 30), vgrad(0, h, paper, light), main, 4)
    polygon(ctx, [(26, h / 2 - 18), (4, h / 2), (26, h / 2 + 18)])
    set_color(ctx, main)
    ctx.fill()




def p_title_logo(ctx, w, h):
    main, light, deep, accent, paper = UI['live']
    fill_outlined(ctx, lambda: rounded_rect(ctx, 20, 40, w - 40, h - 70, 60), vgrad(0, h, '#ffffff', light), main, 6)
    text(ctx, 'Varnelle', w / 2 + 4, h / 2 - 4, 104, (0, 0, 0, 0.12))
    text(ctx, 'Varnelle', w / 2, h / 2 - 8, 104, main, outline='#ffffff', lw=7)
    text(ctx, 'Nail Salon', w / 2, h - 56, 34, deep)
    for i in range(5):
        ctx.save()
        ctx.translate(60 + i * 0 + (w - 120) * i / 4.0 - 14, 8)
        p_bottle(ctx, 28, 44, POLISH['live'][i * 3], 'pure')
        ctx.restore()
    sparkle(ctx, w - 44, 58, 20, rgb('#ffe066'))
    sparkle(ctx, 40, h - 50, 14, rgb('#7ed6c9'))


ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def p_app_icon(ctx, w, h):
    """The desktop program's icon: a polish bottle on the home colour, drawn
    at every size from one shape (the small sizes keep only the bottle)."""
    main, light, deep, accent, paper = UI['live']
    k = w / 256.0
    ctx.save()
    ctx.scale(k, k)
    fill_outlined(ctx, lambda: rounded_rect(ctx, 8, 8, 240, 240, 56), vgrad(0, 256, '#ffffff', light), main, 10)
    ctx.save()
    ctx.translate(68, 30)
    p_bottle(ctx, 120, 190, POLISH['live'][0], 'pure')
    ctx.restore()
    if w >= 48:
        sparkle(ctx, 200, 62, 22, rgb('#ffe066'))
        sparkle(ctx, 56, 196, 14, rgb('#7ed6c9'))
    ctx.restore()


HOME_DECORATIONS = [(70, 600), (170, 520), (80, 420), (190, 330), (75, 265), (700, 610),
                    (600, 520), (690, 430), (585, 335), (700, 265), (60, 985), (708, 985)]


def p_home_bg(ctx, w, h):
    main, light, deep, accent, paper = UI['live']
    ctx.set_source(vgrad(0, h, mix(light, main, 0.35), paper))
    ctx.paint()
    rnd = random.Random(7)
    for _ in range(22):
        circle(ctx, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(10, 40))
        set_color(ctx, with_alpha(paper, 0.35))
        ctx.fill()
    # The decorations sit where nothing covers them at any screen shape from
    # 3:4 to 9:16: beside the play button, between the bottles' band (the
    # foreground, and at 9:16 the picture's lower part) and the title, and
    # above the title. Positions are in the home layout's design units
    # (768 x 1024, y up); the picture's centre is the layout's (384, 512).
    for i, (x, ly) in enumerate(HOME_DECORATIONS):
        motifs.draw(ctx, ['heart', 'star', 'flower', 'butterfly', 'bow', 'cherry'][i % 6], x, h / 2 - (ly - 512), 24,
                    POLISH['live'][i % 12], '#ffffff')


def p_home_fg(ctx, w, h):
    main, light, deep, accent, paper = UI['live']
    rounded_rect(ctx, -30, h * 0.5, w + 60, h, 30)
    set_color(ctx, mix(main, paper, 0.35))
    ctx.fill()
    rounded_rect(ctx, -30, h * 0.5, w + 60, 18, 9)
    set_color(ctx, '#ffffff')
    ctx.fill()
    for i in range(7):
        bw, bh = 56, 90
        x = 130 + i * 80
        ctx.save()
        ctx.translate(x - bw / 2, h * 0.5 - bh + 6)
        p_bottle(ctx, bw, bh, POLISH['live'][(i * 2) % 14], ['pure', 'glisten', 'gradual'][i % 3], i)
        ctx.restore()


def p_play(ctx, w, h):
    round_button(ctx, w, h, '#ff6fa8', 'play')


def p_bird(ctx, w, h, frame):
    """The parental gate's bird; frames flap the wing."""
    c = rgb('#5ec8f2')
    fill_outlined(ctx, lambda: ellipse(ctx, w * 0.5, h * 0.55, w * 0.32, h * 0.28), vgrad(0, h, lighter(c, 0.3), c), darker(c, 0.35), 2)
    fill_outlined(ctx, lambda: circle(ctx, w * 0.72, h * 0.36, w * 0.16), lighter(c, 0.2), darker(c, 0.35), 2)
    polygon(ctx, [(w * 0.86, h * 0.34), (w * 0.98, h * 0.38), (w * 0.86, h * 0.42)])
    set_color(ctx, '#ffb347')
    ctx.fill()
    circle(ctx, w * 0.75, h * 0.33, w * 0.03)
    set_color(ctx, '#2e2430')
    ctx.fill()
    lift = [0.0, -0.25, -0.45, -0.2][frame]
    ctx.save()
    ctx.translate(w * 0.45, h * 0.5)
    ctx.rotate(lift)
    fill_outlined(ctx, lambda: ellipse(ctx, -w * 0.05, -h * 0.08, w * 0.2, h * 0.12, -0.4), darker(c, 0.12), darker(c, 0.4), 2)
    ctx.restore()


def p_number(ctx, w, h, n, color):
    c = rgb(color)
    fill_outlined(ctx, lambda: circle(ctx, w / 2, h / 2, w * 0.44), vgrad(0, h, lighter(c, 0.3), c), '#ffffff', 4)
    text(ctx, str(n), w / 2, h / 2, h * 0.55, '#ffffff', outline=darker(c, 0.3), lw=3)


def p_key(ctx, w, h, label, color):
    c = rgb(color)
    fill_outlined(ctx, lambda: rounded_rect(ctx, 6, 6, w - 12, h - 14, 22), vgrad(0, h, lighter(c, 0.35), c), '#ffffff', 3)
    text(ctx, label, w / 2, h / 2 - 3, h * 0.45, '#ffffff', outline=darker(c, 0.3), lw=2.5)


def p_display(ctx, w, h, color):
    c = rgb(color)
    fill_outlined(ctx, lambda: rounded_rect(ctx, 6, 6, w - 12, h - 12, 24), (1, 1, 1, 1), c, 4)


def p_kid(ctx, w, h, girl):
    c = rgb('#ff8fb8' if girl else '#5ec8f2')
    round_button(ctx, w, h, c)
    cx, cy = w / 2, h / 2
    skin = rgb('#ffe0cc')
    hair = rgb('#7a4a2a' if girl else '#4a3020')
    if girl:
        fill_outlined(ctx, lambda: ellipse(ctx, cx, cy + 4, w * 0.3, h * 0.32), hair, None)
    fill_outlined(ctx, lambda: circle(ctx, cx, cy, w * 0.24), skin, darker(skin, 0.3), 2)
    ctx.new_path()
    ctx.arc(cx, cy - 2, w * 0.25, math.pi * 1.05, math.pi * 1.95)
    ctx.close_path()
    set_color(ctx, hair)
    ctx.fill()
    for dx in (-0.08, 0.08):
        circle(ctx, cx + dx * w, cy + h * 0.02, w * 0.022)
        set_color(ctx, '#3a2a2a')
        ctx.fill()
    ctx.set_line_width(3)
    ctx.arc(cx, cy + h * 0.06, w * 0.08, 0.3, math.pi - 0.3)
    ctx.stroke()
    if girl:
        ctx.save()
        ctx.translate(cx + w * 0.2, cy - h * 0.2)
        motifs.draw(ctx, 'bow', 0, 0, w * 0.1, '#ff4f8b')
        ctx.restore()


def p_flash(ctx, w, h):
    g = rgrad(w / 2, h / 2, w / 2, (1, 1, 1, 1), (1, 1, 1, 0), w * 0.1)
    ctx.set_source(g)
    ctx.paint()


def p_snapshot_frame(ctx, w, h):
    main, light, deep, accent, paper = UI['live']
    rounded_rect(ctx, 0, 6, w, h - 6, 30)
    set_color(ctx, (0, 0, 0, 0.18))
    ctx.fill()
    fill_outlined(ctx, lambda: rounded_rect(ctx, 4, 0, w - 8, h - 8, 28), vgrad(0, h, '#ffffff', light), main, 4)
    art.confetti(ctx, w, 14, [main, accent], 20, 5, (4, 8), 0.6)


def p_tap_hint(ctx, w, h):
    circle(ctx, w * 0.4, h * 0.32, w * 0.26)
    ctx.set_line_width(6)
    set_color(ctx, (1, 1, 1, 0.9))
    ctx.stroke()
    circle(ctx, w * 0.4, h * 0.32, w * 0.16)
    set_color(ctx, (1, 0.44, 0.66, 0.55))
    ctx.fill()
    ctx.save()
    ctx.translate(w * 0.56, h * 0.62)
    ctx.rotate(-0.35)
    fill_outlined(ctx, lambda: [rounded_rect(ctx, -w * 0.09, -h * 0.42, w * 0.18, h * 0.5, w * 0.09),
                                rounded_rect(ctx, -w * 0.17, -h * 0.05, w * 0.4, h * 0.38, w * 0.14)],
                  rgb('#ffffff'), rgb('#ff6fa8'), 3)
    ctx.restore()


def p_glow(ctx, w, h):
    g = rgrad(w / 2, h / 2, w / 2, (1, 0.95, 0.55, 0.9), (1, 0.8, 0.3, 0.0), w * 0.15)
    ctx.set_source(g)
    ellipse(ctx, w / 2, h / 2, w / 2, h / 2)
    ctx.fill()
    sparkle(ctx, w * 0.3, h * 0.35, w * 0.12)
    sparkle(ctx, w * 0.72, h * 0.62, w * 0.09)


def p_particle(ctx, w, h, kind):
    if kind == 'spark':
        g = rgrad(w / 2, h / 2, w / 2, (1, 1, 1, 1), (1, 1, 1, 0), 0)
        ctx.set_source(g)
        ctx.paint()
    elif kind == 'star':
        sparkle(ctx, w / 2, h / 2, w / 2 - 1)
    elif kind == 'heart':
        art.heart(ctx, w / 2, h / 2, w * 0.42)
        set_color(ctx, '#ffffff')
        ctx.fill()
    else:
        circle(ctx, w / 2, h / 2, w * 0.45)
        set_color(ctx, '#ffffff')
        ctx.fill()


def p_small_logo(ctx, w, h):
    rounded_rect(ctx, 4, 4, w - 8, h - 8, (h - 8) / 2)
    set_color(ctx, (1, 1, 1, 0.85))
    ctx.fill()
    text(ctx, 'Varnelle', w / 2, h / 2, h * 0.42, '#ff6fa8')


# ================================================================ the registry

def build():
    JOBS.clear()
    add('base/none.png', 2, 2, p_empty)
    add('base/frameleft.png', 24, 24, p_frame_corner)
    add('dotGray.png', 16, 16, p_dot, color='#c8bcc6', ring='#ffffff')
    add('dotWhite.png', 16, 16, p_dot, color='#ffffff', ring='#ff8fb8')
    add('snapshotBg.png', 640, 800, p_snapshot_frame)
    add('snapshotEffect.png', 256, 256, p_flash)
    pink = UI['live'][0]
    add('button/crown02.png', 96, 96, p_round_button, color='#ffc15e', glyph='crown')
    add('button/info.png', 80, 80, p_round_button, color='#7ed6c9', glyph='info')
    add('button/music_def_on.png', 80, 80, p_round_button, color=pink, glyph='note')
    add('button/music_def_off.png', 80, 80, p_round_button, color='#b8a8b4', glyph='note_off')
    for name, glyph, color in (('close', 'close', '#ff7a9c'), ('email', 'mail', '#5ec8f2'), ('facebook', 'share', '#6b8cff'),
                               ('photos', 'download', '#4fd1a5'), ('contest', 'trophy', '#ffc15e')):
        add('button/snapshot/%s.png' % name, 96, 96, p_round_button, color=color, glyph=glyph)
        if name != 'close':
            add('button/snapshot/%s_selected.png' % name, 96, 96, p_round_button, color=color, glyph=glyph, pressed=True)
    add('game/menu/buttons/001.png', 96, 96, p_item_highlight)
    add('game/menu/buttons/002.png', 100, 100, p_highlight, color='#ffe066')
    # hand and finger page controls
    ui = [('skin_color', 'skin', '#ffb347'), ('apply_both', 'both_hands', '#7ed6c9'), ('right_hand', 'right_hand', '#b58cff'),
          ('left_hand', 'left_hand', '#b58cff'), ('back', 'back', '#5ec8f2'), ('apply', 'check', '#4fd1a5'), ('return', 'undo', '#ffb347')]
    for name, glyph, color in ui:
        add('game/ui/%s.png' % name, 92, 92, p_round_button, color=color, glyph=glyph)
    add('game/ui/skin_bg.png', 96, 364, p_slider_bg, theme='live')
    for i in range(4):
        add('game/ui/skin_%03i.png' % (i + 1), 76, 76, p_skin_icon, skin=i)
    add('game/ui/pop_bg.png', 144, 272, p_slider_bg, theme='live')
    add('game/ui/pop_image_bg.png', 68, 68, p_dot, color='#ffffff', ring='#ff8fb8')
    for name, glyph, color, suffix in (('pop_lock', 'lock', '#b8a8b4', None), ('pop_ccw_rotate', 'rotate_ccw', '#5ec8f2', 'h'),
                                       ('pop_cw_rotate', 'rotate_cw', '#5ec8f2', 'h'), ('pop_zoomin', 'zoom_in', '#4fd1a5', 'h'),
                                       ('pop_zoomout', 'zoom_out', '#4fd1a5', 'h'), ('pop_delete', 'trash', '#ff7a9c', 's')):
        add('game/ui/%s.png' % name, 60, 60, p_round_button, color=color, glyph=glyph)
        if suffix:
            add('game/ui/%s_%s.png' % (name, suffix), 60, 60, p_round_button, color=color, glyph=glyph, pressed=True)
    add('game/tutorial/tap.png', 110, 120, p_tap_hint)
    add('game/tutorial/ring_glow.png', 110, 70, p_glow)
    # home, award, dialogs
    # taller than the design so that a 9:16 phone, where the home layout is
    # scaled to the visible width, shows no bands above and below it
    add('game/welcome/bg.png', 768, 1366, p_home_bg)
    add('game/welcome/logo.png', 600, 280, p_title_logo)
    add('game/welcome/play.png', 220, 220, p_play)
    add('game/welcome/fg.png', 768, 220, p_home_fg)
    mascot.register(add)
    add('game/award/panel.png', 540, 560, p_award_panel)
    add('game/award/close.png', 76, 76, p_round_button, color='#ff7a9c', glyph='close')
    add('game/award/action.png', 280, 96, p_pill_button, color='#ff6fa8', label='Join!', size=40, glyph='camera')
    add('infoDialog/bg.png', 520, 620, p_panel, theme='live', title='Information')
    add('infoDialog/btnClose.png', 76, 76, p_round_button, color='#ff7a9c', glyph='close')
    for name, label, glyph, color in (('btnLikeUs', 'Like Us', 'heart', '#ff6fa8'), ('btnContactUs', 'Contact Us', 'mail', '#5ec8f2'),
                                      ('btnRateForUs', 'Rate Us', 'menu', '#ffb347')):
        add('infoDialog/%s.png' % name, 380, 96, p_pill_button, color=color, label=label, size=34, glyph=glyph)
    add('forParent/bg.png', 500, 440, p_panel, theme='stage', title='For Parents', title_size=36,
        lines=('Tap the bird', 'this many times!'))
    add('forParent/btnClose.png', 76, 76, p_round_button, color='#ff7a9c', glyph='close')
    add('forParent/bird.png', 140, 120, p_bird, frame=0)
    for i in range(4):
        add('forParent/bird%02i.png' % (i + 1), 140, 120, p_bird, frame=i)
    for n in (2, 3, 4):
        add('forParent/%03i.png' % n, 120, 120, p_number, n=n, color='#8a5cf6')
    add('playerSurvey/gender/panel.png', 560, 480, p_panel, theme='live', title='Girl or boy?')
    add('playerSurvey/gender/girl.png', 200, 200, p_kid, girl=True)
    add('playerSurvey/gender/boy.png', 200, 200, p_kid, girl=False)
    for colour, theme, key in (('pink', 'live', '#ff8fb8'), ('green', 'festival', '#4fd1a5')):
        d = 'playerSurvey/age_%s/' % colour
        add(d + 'panel.png', 540, 700, p_panel, theme=theme, title='How old are you?', title_size=36)
        add(d + 'display.png', 300, 96, p_display, color=key)
        add(d + 'cancel.png', 60, 60, p_round_button, color='#ff7a9c', glyph='close')
        for i in range(10):
            add(d + 'num%d.png' % i, 108, 92, p_key, label=str(i), color=key)
        add(d + 'ok.png', 108, 92, p_key, label='OK', color='#ffb347')
    for kind in ('spark', 'star', 'heart', 'dot'):
        add('particles/%s.png' % kind, 32, 32, p_particle, kind=kind)
    # show stage, shared
    add('game/kits/show/001.png', 160, 96, p_round_button, color='#5ec8f2', glyph='camera')
    add('game/kits/show/002.png', 160, 96, p_round_button, color='#4fd1a5', glyph='picture')
    add('game/kits/show/logo_001.png', 220, 80, p_small_logo)
    for i in range(4):
        add('game/kits/show/skin_%03i.png' % (i + 1), 768, 280, p_arms, skin=i)
    # hand, finger, nails
    hb = hands.GEO['hand_box']
    fb = hands.GEO['finger_page']['box']
    for i in range(4):
        add('game/kits/hand_skin/%03i.png' % (i + 1), hb[2] - hb[0], hb[3] - hb[1], p_hand, skin=i)
        add('game/kits/hand_skin/finger/%03i.png' % (i + 1), fb[2] - fb[0], fb[3] - fb[1], p_finger, skin=i)
        add('game/kits/hand_skin/icon/%03i.png' % (i + 1), 80, 80, p_skin_icon, skin=i)
    for s in range(len(hands.SHAPES)):
        add('game/kits/finger_nail/%03i.png' % (s + 1), hands.NAIL_W, hands.NAIL_H, p_nail, shape=s)
        for t in ALL_THEMES:
            add('game/kits/finger_nail/icon/%s/%03i.png' % (t, s + 1), 80, 80, p_shape_icon, shape=s, theme=t)
    for d in ('handPrint', 'rings', 'bracelet'):
        add('game/kits/%s/001.png' % d, 2, 2, p_empty)
        add('game/kits/%s/icon/001.png' % d, 80, 80, p_none_icon)
    for i in range(8):
        n = i + 2
        add('game/kits/handPrint/%03i.png' % n, 220, 220, p_hand_print, index=i)
        add('game/kits/handPrint/icon/%03i.png' % n, 80, 80, p_item_icon, inner='p_hand_print', iw=220, ih=220, index=i)
        add('game/kits/rings/%03i.png' % n, 96, 60, p_ring, index=i)
        add('game/kits/rings/icon/%03i.png' % n, 80, 80, p_item_icon, inner='p_ring', iw=96, ih=60, index=i)
        add('game/kits/bracelet/%03i.png' % n, 250, 96, p_bracelet, index=i)
        add('game/kits/bracelet/icon/%03i.png' % n, 80, 80, p_item_icon, inner='p_bracelet', iw=250, ih=96, index=i)
    # flower print
    add('game/kits/flowerPrint/icon/pattern/001.png', 80, 80, p_none_icon)
    add('game/kits/flowerPrint/pattern/001.png', 2, 2, p_empty)
    for p in range(10):
        n = p + 2
        add('game/kits/flowerPrint/icon/pattern/%03i.png' % n, 80, 80, p_flower_pattern_icon, pattern_index=p)
        add('game/kits/flowerPrint/pattern/%03i.png' % n, 40, 40, p_flower_dot, pattern_index=p, color=DOTS[2])
        for c in range(14):
            add('game/kits/flowerPrint/dot/%03i/%03i_%03i.png' % (n, n, c + 1), 40, 40, p_flower_dot, pattern_index=p, color=DOTS[c])
    # the picture the desktop host's camera screen composes the photo frame
    # over when the player picked none
    add('desktop/sample_photo.png', 600, 800, p_background, theme='festival', index=1)
    # the desktop host's launch picture, shown centred on the home colour until the home scene is up
    add('desktop/launch.png', 600, 280, p_title_logo)
    # the program's icon for the desktop's menus, in the usual sizes
    for n in ICON_SIZES:
        add('desktop/icon/%d.png' % n, n, n, p_app_icon)
    # the widgets demo's repeating tile (power-of-two sizes, so it can wrap)
    add('desktop/widgets/tile.png', 64, 64, p_tile)
    # and its buttons
    for name, label, color in (('gender', 'Girl or boy?', '#5ec8f2'), ('age_pink', 'Age (pink)', '#ff6fa8'),
                               ('age_green', 'Age (green)', '#4fd1a5'), ('parents', 'For parents', '#8a5cf6')):
        add('desktop/widgets/%s.png' % name, 250, 80, p_pill_button, color=color, label=label, size=30)
    # per theme
    for t in THEMES:
        add('game/welcome/%s/001.png' % t, 540, 740, p_theme_card, theme=t)
        add('game/kits/show/%s/001.png' % t, 230, 250, p_sheet, theme=t)
        add('game/kits/show/%s/icon.png' % t, 480, 640, p_frame_icon, theme=t)
        add('game/kits/show/%s/%s.png' % (t, t), 768, 1024, p_frame, theme=t)
        main = UI[t][0]
        for n, glyph in (('003', 'home'), ('004', 'menu'), ('004_opened', 'close'), ('005', 'note_off'), ('006', 'note'),
                         ('007', 'reset'), ('008', 'camera'), ('009', 'picture'), ('010', 'grid'), ('011', 'trophy')):
            add('game/button/%s/%s.png' % (t, n), 92, 92, p_round_button, color=(UI[t][2] if n.startswith('004') else main), glyph=glyph)
        add('game/menu/%s/toolbar.png' % t, 768, 116, p_toolbar, theme=t)
        add('game/menu/%s/down.png' % t, 200, 48, p_tab, theme=t, up=False)
        add('game/menu/%s/up.png' % t, 200, 48, p_tab, theme=t, up=True)
        add('game/menu/%s/frame.png' % t, 768, 377, p_item_frame, theme=t)
        for k, (name, glyph) in enumerate((('theme', 'theme'), ('bg', 'bg'), ('nail_suit', 'suit'), ('rings', 'ring'), ('bracelet', 'bracelet'),
                            ('handPrint', 'print'), ('finger_nail', 'nail'), ('pure_color', 'brush'), ('gradual_color', 'gradient'),
                            ('glisten_color', 'glitter'), ('flowerPrint', 'flower'), ('nail_wrap', 'wrap'), ('diamond', 'gem'),
                            ('diamondPaster', 'heart'), ('polymerClay', 'clay'))):
            add('game/menu/%s/buttons/%s.png' % (t, name), 84, 84, p_menu_button, theme=t, glyph=glyph, index=k)
        for i in range(3):
            add('game/kits/bg/%s/%03i.png' % (t, i + 1), 512, 683, p_background, theme=t, index=i)
            add('game/kits/bg/%s/icon/%03i.png' % (t, i + 1), 80, 80, p_bg_icon, theme=t, index=i)
        for i, color in enumerate(POLISH[t]):
            n = i + 1
            add('game/kits/pure_color/%s/pen/%03i.png' % (t, n), 48, 48, p_pen_solid, color=color)
            add('game/kits/pure_color/%s/icon/%03i.png' % (t, n), 80, 80, p_bottle, color=color, kind='pure')
            add('game/kits/gradual_color/%s/pen/%03i.png' % (t, n), 80, 80, p_pen_soft, color=color)
            add('game/kits/gradual_color/%s/icon/%03i.png' % (t, n), 80, 80, p_bottle, color=color, kind='gradual')
            add('game/kits/glisten_color/%s/pen/%03i.png' % (t, n), 56, 56, p_pen_glitter, color=color, seed=seed_of(t, n))
            add('game/kits/glisten_color/%s/icon/%03i.png' % (t, n), 80, 80, p_bottle, color=color, kind='glisten', seed=n)
        add('game/kits/pure_color/%s/slider/bg.png' % t, 96, 460, p_slider_bg, theme=t)
        for i in range(6):
            add('game/kits/pure_color/%s/slider/%03i.png' % (t, i + 1), 72, 64, p_slider, theme=t, index=i)
        add('game/kits/nail_wrap/%s/001.png' % t, 2, 2, p_empty)
        add('game/kits/nail_wrap/%s/icon/001.png' % t, 80, 80, p_none_icon)
        for i in range(10):
            n = i + 2
            add('game/kits/nail_wrap/%s/%03i.png' % (t, n), hands.NAIL_W, hands.NAIL_H, p_wrap, theme=t, index=i)
            add('game/kits/nail_wrap/%s/icon/%03i.png' % (t, n), 80, 80, p_wrap_icon, theme=t, index=i)
        add('game/kits/nail_suit/%s/001.png' % t, 2, 2, p_empty)
        add('game/kits/nail_suit/%s/icon/001.png' % t, 80, 80, p_none_icon)
        for i in range(6):
            n = i + 2
            add('game/kits/nail_suit/%s/%03i.png' % (t, n), 104, 145, p_suit, theme=t, index=i)
            add('game/kits/nail_suit/%s/icon/%03i.png' % (t, n), 80, 80, p_suit_icon, theme=t, index=i)
        for i in range(14):
            n = i + 1
            gem = GEM_SHAPES[i % len(GEM_SHAPES)]
            gcol = POLISH[t][(i * 5) % 12] if i != 8 else '#f4f4fa'
            add('game/kits/diamond/%s/%03i.png' % (t, n), 72, 72, p_gem, color=gcol, shape=gem)
            add('game/kits/diamond/%s/icon/%03i.png' % (t, n), 80, 80, p_gem, color=gcol, shape=gem)
            add('game/kits/diamondPaster/%s/%03i.png' % (t, n), 100, 100, p_sticker, theme=t, index=i)
            add('game/kits/diamondPaster/%s/icon/%03i.png' % (t, n), 80, 80, p_sticker, theme=t, index=i)
            add('game/kits/polymerClay/%s/%03i.png' % (t, n), 88, 88, p_clay, theme=t, index=i)
            add('game/kits/polymerClay/%s/icon/%03i.png' % (t, n), 80, 80, p_clay, theme=t, index=i)
            add('game/kits/flowerPrint/icon/color/%s/%03i.png' % (t, n), 80, 80, p_palette_icon, theme=t, index=i)
    return JOBS


def p_award_panel(ctx, w, h):
    panel(ctx, w, h, UI['live'], 'Weekly Award', 40)
    ctx.save()
    ctx.translate(w / 2 - 60, 90)
    round_button(ctx, 120, 120, '#ffc15e', 'crown')
    ctx.restore()
    text(ctx, 'Best Nails of the Week', w / 2, 250, 30, UI['live'][2])
    text(ctx, 'Next award in', w / 2, 316, 26, (0.4, 0.3, 0.35, 1), bold=False)
    rounded_rect(ctx, w / 2 - 130, 345, 260, 80, 40)
    set_color(ctx, (1, 1, 1, 0.9))
    ctx.fill()


build()
