"""Helpers of tools/make-demo-atlas: anatomy, volumes, meshes and file writers."""
