"""Not a game: the world-space pieces the initials' games build on. World units are 100 px; the
view is 19.2 x 10.8 around the origin."""


def sprite(name, picture, x=0, y=0, scale=1.0, order=0, flip=False, color=None, active=True):
    """A picture in world units at (x, y), scale 1 being its natural size (128 px for the emoji)."""
    r = {"type": "SpriteRenderer", "sprite": picture, "sortingOrder": order}
    if flip:
        r["flipX"] = True
    if color:
        r["color"] = color
    o = {"name": name, "transform": {"position": [x, y, 0], "scale": [scale, scale, 1]}, "components": [r]}
    if not active:
        o["active"] = False
    return o


def backdrop():
    """Sky, far hills and near grass as world pictures, behind everything."""
    return {"name": "scene", "children": [sprite("sky", "art/scenes/sky", order=-100),
                                          sprite("hills", "art/scenes/hills", 0, -2.4, order=-99),
                                          sprite("grass", "art/scenes/grass", 0, -3.6, order=-98)]}
