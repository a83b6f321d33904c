#version 120

// Passes colour and texture coordinate 0 on, and the clip-space position, from
// which the fragment finds its pixel in a target of any size.

varying vec4 clipPosition;

void main()
{
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
    clipPosition = gl_Position;
}
