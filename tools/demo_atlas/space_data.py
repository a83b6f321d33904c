"""The anatomy of a built atlas space as the service reads it back from the
atlas folder: structure indices on the tissue and view grids, the reference
volume, and masks of structure subtrees."""

import os
from functools import cached_property

import numpy as np

from .anatomy import Ontology
from .grid import space_grids


class SpaceData:
    def __init__(self, atlas_folder, space_name, space_id):
        self.name = space_name
        self.id = space_id
        self.folder = os.path.join(atlas_folder, "Spaces", space_name)
        self.grids = space_grids(False)
        self.ontology = Ontology(sixteen_bit=False)

    @property
    def tissue(self):
        return self.grids.tissue

    @property
    def view(self):
        return self.grids.view

    @cached_property
    def tissue_labels(self):
        """Ontology positions (0 outside the brain) on the tissue grid, [z, y, x]."""
        lut = np.zeros(256, np.uint8)
        for s in self.ontology.structures:
            lut[s.annotation] = s.index
        annotation = np.fromfile(os.path.join(self.folder, "Annotation"), np.uint8)
        return lut[annotation.reshape(self.tissue.shape)]

    @cached_property
    def reference(self):
        return np.fromfile(os.path.join(self.folder, "Atlas"), np.uint8).reshape(self.tissue.shape)

    @cached_property
    def view_labels(self):
        """The labels of the view grid: each view voxel takes the tissue voxel
        at its lower corner."""
        step = [round(self.view.spacing[a] / self.tissue.spacing[a]) for a in range(3)]
        size = self.view.size
        return np.ascontiguousarray(self.tissue_labels[::step[2], ::step[1], ::step[0]][:size[2], :size[1], :size[0]])

    def subtree_mask(self, structure, labels=None):
        labels = self.view_labels if labels is None else labels
        indices = [s.index for s in self.ontology.subtree(structure)]
        return np.isin(labels, indices)

    def structure_at_view_voxel(self, x, y, z):
        index = int(self.view_labels[z, y, x])
        return self.ontology.structures[index - 1] if index else None

    def find_structure(self, database_id):
        for s in self.ontology.structures:
            if s.database_id == database_id:
                return s
        return None
