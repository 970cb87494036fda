"""Our own art: low-poly models (meshes.py on meshkit.py) and textures (textures.py), generated
deterministically from a seed and committed under assets/."""
