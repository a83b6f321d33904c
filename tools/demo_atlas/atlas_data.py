"""What the service knows of one built catalogue atlas: its spaces, data
sets, probes, and the volumes it computes for them, kept once computed."""

import threading

import numpy as np

from . import genes as genes_module
from . import volumes
from .space_data import SpaceData


class AtlasData:
    def __init__(self, atlas, folder):
        self.atlas = atlas
        self.folder = folder
        self.spaces = {name: SpaceData(folder, name, space_id)
                       for name, space_id in zip(atlas.space_names, atlas.space_ids)}
        self.data_sets = genes_module.all_data_sets(atlas)
        self.gene_sets = genes_module.gene_data_sets(atlas)
        self.experiments = genes_module.projection_experiments(atlas)
        self.probes = {p.id: p for p in genes_module.probes(atlas)}
        self._profiles = {}
        self._lock = threading.Lock()

    @property
    def first_space(self):
        return self.spaces[self.atlas.space_names[0]]

    def space_by_id(self, space_id):
        return next((s for s in self.spaces.values() if s.id == space_id), None)

    def profile(self, data_set):
        """The data set's expression as floats 0..1 on the view grid: energy
        of a gene data set, projection density of an experiment."""
        with self._lock:
            found = self._profiles.get(data_set.id)
            if found is None:
                space = self.spaces[data_set.space]
                if data_set.is_projection:
                    found = volumes.projection_fraction(space, data_set)
                else:
                    found = volumes.energy(space, data_set).astype(np.float32) / 255.0
                self._profiles[data_set.id] = found
            return found
