#version 120

// Colours each vertex with its position normalised to the space, so that the
// nearest surface behind the entry point stores where the ray leaves. Used for
// the structure meshes, which come in the space's voxel coordinates; the
// fragments are left to the fixed function.

uniform vec3 volumeSize;

void main()
{
    gl_FrontColor = vec4(gl_Vertex.xyz / volumeSize, 1.0);
    gl_BackColor = gl_FrontColor;
    // The cutting planes clip the meshes in eye coordinates.
    gl_ClipVertex = gl_ModelViewMatrix * gl_Vertex;
    gl_Position = ftransform();
}
